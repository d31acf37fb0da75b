/*
 * Sends log lines to one process-wide sink, or to stderr when none is installed. Write and Info
 * both go through Emit, which escapes control characters before either target sees the line, then
 * holds notes back from the terminal unless verbose is set. LogCapture swaps its own sink in and
 * puts the earlier one back, so nested captures must end in the reverse order of their making.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace platform {

namespace {
Log::Sink& CurrentSink() {
  static Log::Sink sink;
  return sink;
}

std::atomic<bool>& VerboseFlag() {
  static std::atomic<bool> verbose{false};
  return verbose;
}

void Emit(std::string_view line, bool note) {
  // A line that echoes a name or a data key must stay one line.
  std::string escaped;
  // The cast matters: where char is signed, UTF-8 bytes from 0x80 up would be negative and pass
  // for control characters.
  if (std::any_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; })) {
    escaped = Log::OneLine(line);
    line = escaped;
  }
  if (auto& sink = CurrentSink()) {
    sink(line);
    return;
  }
  if (note && !VerboseFlag().load(std::memory_order_relaxed)) return;
  std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

}  // namespace

void Log::Write(std::string_view line) { Emit(line, false); }

void Log::Info(std::string_view line) { Emit(line, true); }

void Log::SetVerbose(bool verbose) { VerboseFlag().store(verbose, std::memory_order_relaxed); }

bool Log::Verbose() { return VerboseFlag().load(std::memory_order_relaxed); }

Log::Sink Log::SetSink(Sink sink) {
  Sink previous = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return previous;
}

std::string Log::OneLine(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u != 0x7f) {
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", u);
      out += buf;
    }
  }
  return out;
}

std::string Log::Excerpt(std::string_view text, std::size_t maxBytes) {
  // The cut comes before the escaping, so maxBytes counts source bytes and the result can be
  // longer.
  const std::string_view shown = text.substr(0, maxBytes);
  std::string quoted;
  quoted.reserve(shown.size());
  for (const char c : shown) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  // Quotes and backslashes are escaped first; the other way round, the backslashes that OneLine
  // adds would be doubled.
  std::string out = '"' + OneLine(quoted) + '"';
  if (shown.size() < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
  return out;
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
