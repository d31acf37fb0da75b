/*
 * Sends each line to one process-wide sink, or to stderr while that sink is empty. LogCapture
 * swaps sinks for its lifetime, so nested captures must end in reverse order.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace platform {

namespace {
Log::Sink& CurrentSink() {
  static Log::Sink sink;
  return sink;
}
}  // namespace

void Log::Write(std::string_view line) {
  if (auto& sink = CurrentSink()) {
    sink(line);
    return;
  }
  // A string_view need not end in a null character, so the length is passed explicitly.
  std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

Log::Sink Log::SetSink(Sink sink) {
  Sink previous = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return previous;
}

LogCapture::LogCapture() {
  previous = Log::SetSink([this](std::string_view line) { lines.emplace_back(line); });
}

LogCapture::~LogCapture() { Log::SetSink(std::move(previous)); }

bool LogCapture::Contains(std::string_view text) const {
  for (const auto& l : lines)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace platform
