/*
 * Looks harnesses up by name and supplies the checks they share. A caller finds an entry in the
 * table and runs it on one input; the entry silences the log, may split the input, and reports a
 * broken promise through Broken. That ends the process, so code after a failed check can rely on
 * what was checked.
 */
#include "FuzzHarnesses.h"

#include <cstdio>
#include <cstdlib>

#include "platform/core/Log.h"

namespace gumbrawl_fuzz {

namespace {

constexpr FuzzHarnesses::Harness kHarnesses[] = {
    {"levels", FuzzLevels},
    {"outfits", FuzzOutfits},
    {"props", FuzzProps},
    {"data_reader", FuzzDataReader},
    {"script", FuzzScript},
    {"command_line", FuzzCommandLine},
    {"flag_lists", FuzzFlagLists},
    {"settings_db", FuzzSettingsDb},
    {"composite_format", FuzzCompositeFormat},
    {"web_address", FuzzWebAddress},
};

}  // namespace

std::span<const FuzzHarnesses::Harness> FuzzHarnesses::All() { return kHarnesses; }

const FuzzHarnesses::Harness* FuzzHarnesses::Find(std::string_view name) {
  for (const Harness& h : kHarnesses)
    if (name == h.name) return &h;
  return nullptr;
}

void FuzzHarnesses::Broken(const char* harness, const std::string& what) {
  std::fprintf(stderr, "fuzz %s: %s\n", harness, what.c_str());
  // abort() need not flush stdio, so the message is pushed out first.
  std::fflush(stderr);
  std::abort();
}

void FuzzHarnesses::OneLine(const char* harness, std::string_view message) {
  // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed and count as
  // control characters.
  for (const char c : message)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
      Broken(harness, "a message that is not one line: " + platform::Log::OneLine(message));
}

void FuzzHarnesses::QuietLog() {
  static const bool quiet = [] {
    platform::Log::SetSink([](std::string_view) {});
    return true;
  }();
  (void)quiet;
}

// "a,,b" split at "," gives "a", "" and "b"; empty input gives one empty piece. `separator` must
// not be empty, or `begin` would never advance.
std::vector<std::string> FuzzHarnesses::Split(const std::uint8_t* data, std::size_t size, std::string_view separator) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> pieces;
  std::size_t begin = 0;
  while (true) {
    const std::size_t end = text.find(separator, begin);
    if (end == std::string_view::npos) {
      pieces.emplace_back(text.substr(begin));
      return pieces;
    }
    pieces.emplace_back(text.substr(begin, end - begin));
    begin = end + separator.size();
  }
}

}  // namespace gumbrawl_fuzz
