// The headless script reader: any text is either refused with a message naming the script and
// line, or read into commands whose values are all inside their documented ranges.
#include <cmath>
#include <string>
#include <string_view>

#include "FuzzHarnesses.h"
#include "platform/backends/headless/Script.h"

namespace gumbrawl_fuzz {

int FuzzScript(const std::uint8_t* data, std::size_t size) {
  FuzzHarnesses::QuietLog();
  const char* h = "script";
  using Kind = platform::Script::Command::Kind;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto script = platform::Script::Parse(text, "fuzz.txt", error);
  if (!script) {
    FuzzHarnesses::OneLine(h, error);
    if (!error.starts_with("fuzz.txt:")) FuzzHarnesses::Broken(h, "the message does not name the script: " + error);
    return 0;
  }
  // `error` started empty, so text in it here means the script was both accepted and complained
  // about.
  if (!error.empty()) FuzzHarnesses::Broken(h, "read, with the message " + error);
  int lastLine = 0;
  for (const platform::Script::Command& c : script->Commands()) {
    if (c.line <= lastLine) FuzzHarnesses::Broken(h, "line numbers do not climb at line " + std::to_string(c.line));
    lastLine = c.line;
    if (!script->Where(c).starts_with("fuzz.txt:" + std::to_string(c.line) + ": "))
      FuzzHarnesses::Broken(h, "Where does not name the line: " + script->Where(c));
    // There is no default, so a compiler warning about unhandled enumerators can point out a new
    // kind that has no check here.
    switch (c.kind) {
      case Kind::Wait:
      case Kind::AdLatency:
        // Zero and the maximum are both allowed; NaN fails because the comparison is negated as a
        // whole.
        if (!(c.seconds >= 0.0 && c.seconds <= platform::Script::kMaxWaitSeconds))
          FuzzHarnesses::Broken(h, "seconds out of range at line " + std::to_string(c.line));
        break;
      case Kind::Frames:
        if (c.frames > platform::Script::kMaxFrames) FuzzHarnesses::Broken(h, "too many frames at line " + std::to_string(c.line));
        break;
      case Kind::Axis:
        // Each axis is limited on its own, so a full diagonal of (1, 1) passes although its length
        // exceeds 1.
        if (!(std::abs(c.horizontal) <= 1.f && std::abs(c.vertical) <= 1.f))
          FuzzHarnesses::Broken(h, "an axis out of [-1, 1] at line " + std::to_string(c.line));
        break;
      case Kind::Click:
      case Kind::PointerDown:
      case Kind::PointerUp:
      case Kind::Press:
      case Kind::Release:
      case Kind::AdMode:
        // Spaces are allowed inside these arguments, unlike in an option's name or value below.
        if (c.argument.empty() || c.argument.find('\n') != std::string::npos)
          FuzzHarnesses::Broken(h, "an empty or multi-line argument at line " + std::to_string(c.line));
        break;
      case Kind::Option:
        // Name and value must each be a single word, without space, tab or line break.
        if (c.argument.empty() || c.value.empty() || c.argument.find_first_of(" \t\n") != std::string::npos ||
            c.value.find_first_of(" \t\n") != std::string::npos)
          FuzzHarnesses::Broken(h, "an option name or value that is not one word at line " + std::to_string(c.line));
        break;
      case Kind::Network:
        if (c.argument != "on" && c.argument != "off") FuzzHarnesses::Broken(h, "network neither on nor off: " + c.argument);
        break;
      // These kinds have no value to check and are listed to keep the switch complete.
      case Kind::Dump:
      case Kind::Kill:
        break;
    }
  }
  return 0;
}

}  // namespace gumbrawl_fuzz
