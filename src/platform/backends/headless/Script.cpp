/*
 * Reads a script of one command per line into a checked list. Load refuses folders, devices and
 * oversized input before handing the text to Parse, which trims each line, skips blanks and
 * comments and lets ParseLine fill a command. The first bad line ends the parse, so a script with
 * an error yields no commands at all. Key names, ad modes and options are checked here as well,
 * before anything runs.
 */
#include "platform/backends/headless/Script.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>

#include "platform/backends/headless/ScriptedInput.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"

namespace platform {

namespace {

// Holds '\r' too, so scripts with Windows line ends parse the same.
constexpr std::string_view kSpaces = " \t\r\n\f\v";

std::string_view Trim(std::string_view s) {
  const auto first = s.find_first_not_of(kSpaces);
  // Text of nothing but spaces becomes empty; past this test the search from the end must find
  // something.
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(kSpaces);
  return s.substr(first, last - first + 1);
}

// Splits off the first word; `rest` keeps the remainder, trimmed, so object names may hold spaces.
std::string_view FirstWord(std::string_view line, std::string_view& rest) {
  // Expects a trimmed line, since a leading space would give an empty word. "axis 0 1" splits into
  // "axis" and "0 1". Both results are views into the caller's text, so whatever a command keeps
  // is copied into a string.
  const auto end = line.find_first_of(kSpaces);
  if (end == std::string_view::npos) {
    rest = {};
    return line;
  }
  rest = Trim(line.substr(end));
  return line.substr(0, end);
}

// Used to refuse both a missing argument and extra ones.
bool IsSingleWord(std::string_view s) { return !s.empty() && s.find_first_of(kSpaces) == std::string_view::npos; }

// What a line or a file name echoes is escaped, so every message stays one line.
std::string Quote(std::string_view s) { return "'" + Log::OneLine(s) + "'"; }

// Read without the locale; the finite check refuses "inf" and "nan".
bool ParseNumber(std::string_view s, double& out) {
  const std::optional<double> value = NumberText::ParseDouble(s);
  if (!value || !std::isfinite(*value)) return false;
  out = *value;
  return true;
}

// The whole text must be digits: "60x" stops before the end, while an empty text, a sign or a
// number too large for 64 bits fails.
bool ParseCount(std::string_view s, std::uint64_t& out) {
  const char* end = s.data() + s.size();
  const auto [ptr, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// Fills `command` from one non-empty, non-comment line; returns the problem, or "" when fine.
std::string ParseLine(std::string_view line, Script::Command& command) {
  using Kind = Script::Command::Kind;
  std::string_view rest;
  const std::string_view word = FirstWord(line, rest);

  if (word == "wait") {
    if (!IsSingleWord(rest)) return "wait takes one number of real seconds, as in 'wait 0.5'";
    if (!ParseNumber(rest, command.seconds)) return Quote(rest) + " is not a number of seconds";
    if (command.seconds < 0.0) return "wait cannot go back in time (" + std::string(rest) + " s)";
    // The message spells the limit out as digits, so a change to the constant has to be made there
    // too.
    if (command.seconds > Script::kMaxWaitSeconds)
      return "wait " + std::string(rest) + " s is longer than the longest wait, 1000000 s";
    command.kind = Kind::Wait;
    return {};
  }
  if (word == "frames") {
    if (!IsSingleWord(rest)) return "frames takes one whole number, as in 'frames 60'";
    if (!ParseCount(rest, command.frames)) return Quote(rest) + " is not a whole number of frames";
    if (command.frames > Script::kMaxFrames)
      return "frames " + std::string(rest) + " is more than the most, 1000000000";
    command.kind = Kind::Frames;
    return {};
  }
  if (word == "click") {
    if (rest.empty()) return "click takes the name or path of an object, as in 'click PlayButton'";
    command.kind = Kind::Click;
    // Keeps the whole rest of the line, so a name with spaces needs no quotes. Whether the object
    // exists is only found out when the command runs.
    command.argument = std::string(rest);
    return {};
  }
  if (word == "pointer-down" || word == "pointer-up") {
    if (rest.empty()) return std::string(word) + " takes the name or path of an object, as in '" + std::string(word) + " AttackButton'";
    command.kind = word == "pointer-down" ? Kind::PointerDown : Kind::PointerUp;
    command.argument = std::string(rest);
    return {};
  }
  if (word == "press" || word == "release") {
    if (!IsSingleWord(rest)) return std::string(word) + " takes one key name, as in '" + std::string(word) + " space'";
    // Checked while parsing, so a misspelt key stops the script before its first frame.
    if (!ScriptedInput::IsKeyName(rest)) return "unknown key " + Quote(rest);
    command.kind = word == "press" ? Kind::Press : Kind::Release;
    command.argument = std::string(rest);
    return {};
  }
  if (word == "axis") {
    std::string_view vertical;
    const std::string_view horizontal = FirstWord(rest, vertical);
    // Too few or too many numbers both end here: "axis 0" leaves the vertical part empty, and
    // "axis 0 1 2" leaves "1 2", which is not a single word.
    if (!IsSingleWord(horizontal) || !IsSingleWord(vertical))
      return "axis takes two numbers, horizontal and vertical, as in 'axis 0 1'";
    double h = 0.0, v = 0.0;
    // The range is tested on the doubles, before they are narrowed to float.
    if (!ParseNumber(horizontal, h) || !ParseNumber(vertical, v) || std::abs(h) > 1.0 || std::abs(v) > 1.0)
      return "axis values go from -1 to 1, got " + Quote(horizontal) + " and " + Quote(vertical);
    command.kind = Kind::Axis;
    command.horizontal = static_cast<float>(h);
    command.vertical = static_cast<float>(v);
    return {};
  }
  if (word == "ads") {
    std::string_view value;
    const std::string_view mode = FirstWord(rest, value);
    // Latency is the one mode with a value, so it is handled before the single-word test that the
    // other modes must pass. It shares the seconds field with wait.
    if (mode == "latency") {
      if (!IsSingleWord(value)) return "ads latency takes one number of real seconds, as in 'ads latency 0.5'";
      if (!ParseNumber(value, command.seconds)) return Quote(value) + " is not a number of seconds";
      if (command.seconds < 0.0) return "ads latency cannot be negative (" + std::string(value) + " s)";
      if (command.seconds > Script::kMaxWaitSeconds)
        return "ads latency " + std::string(value) + " s is longer than the longest, 1000000 s";
      command.kind = Kind::AdLatency;
      return {};
    }
    constexpr const char* kModes = "fill, nofill, failshow, reward-after-close, close-no-reward or latency S";
    if (!IsSingleWord(rest)) return std::string("ads takes one mode: ") + kModes;
    if (!ScriptedInput::IsAdModeName(rest)) return "unknown ad mode " + Quote(rest) + " (" + kModes + ")";
    command.kind = Kind::AdMode;
    command.argument = std::string(rest);
    return {};
  }
  if (word == "network") {
    if (rest != "on" && rest != "off") return "network takes on or off, as in 'network off'";
    command.kind = Kind::Network;
    command.argument = std::string(rest);
    return {};
  }
  if (word == "option") {
    std::string_view value;
    const std::string_view name = FirstWord(rest, value);
    if (!IsSingleWord(name) || !IsSingleWord(value))
      return "option takes a name and one value, as in 'option OptionMusicVolume 40'";
    // The check returns its own message, which is passed on as it is; an empty one means the pair
    // is accepted.
    if (std::string problem = ScriptedInput::CheckOption(name, value); !problem.empty()) return problem;
    command.kind = Kind::Option;
    command.argument = std::string(name);
    command.value = std::string(value);
    return {};
  }
  if (word == "kill") {
    if (!rest.empty()) return "kill takes no arguments";
    command.kind = Kind::Kill;
    return {};
  }
  if (word == "dump") {
    if (!rest.empty()) return "dump takes no arguments (the file is --dump-state)";
    command.kind = Kind::Dump;
    return {};
  }
  return "unknown command " + Quote(word);
}

}  // namespace

std::optional<Script> Script::Parse(std::string_view text, std::string_view sourceName, std::string& error) {
  Script script;
  script.sourceName = std::string(sourceName);
  int lineNumber = 0;
  while (!text.empty()) {
    // Counted before blanks and comments are skipped, so messages give the line an editor shows.
    ++lineNumber;
    const auto newline = text.find('\n');
    // Without a newline left, find returns npos and substr takes all that remains, so a last line
    // needs no line end.
    const std::string_view raw = text.substr(0, newline);
    text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);

    const std::string_view line = Trim(raw);
    if (line.empty() || line.front() == '#') continue;
    Command command;
    command.line = lineNumber;
    if (std::string problem = ParseLine(line, command); !problem.empty()) {
      error = script.sourceName + ":" + std::to_string(lineNumber) + ": " + problem;
      return std::nullopt;
    }
    script.commands.push_back(std::move(command));
  }
  return script;
}

std::optional<Script> Script::Load(const std::filesystem::path& file, std::string& error) {
  std::error_code ec;
  // The error code keeps this call from throwing. A file that does not exist passes the checks
  // below and is reported when opening fails.
  const std::filesystem::file_status status = std::filesystem::status(file, ec);
  if (std::filesystem::is_directory(status)) {
    error = "cannot read script " + Quote(file.string()) + ": it is a folder";
    return std::nullopt;
  }
  // A device such as /dev/zero never ends; a pipe (`--script <(...)`) is read up to the limit.
  if (std::filesystem::is_character_file(status) || std::filesystem::is_block_file(status) ||
      std::filesystem::is_socket(status)) {
    error = "cannot read script " + Quote(file.string()) + ": it is a device, not a file";
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read script " + Quote(file.string()) + ": " + std::strerror(errno);
    return std::nullopt;
  }
  std::string text;
  char chunk[64 * 1024];
  // The last read is usually short and sets the fail state, yet still delivers bytes; without the
  // gcount test the tail of the file would be lost.
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    text.append(chunk, static_cast<std::size_t>(in.gcount()));
    // Tested after each chunk, so endless input is cut off at most one chunk past the limit.
    if (text.size() > kMaxFileBytes) {
      error = "cannot read script " + Quote(file.string()) + ": it is larger than 16 MiB";
      return std::nullopt;
    }
  }
  // Tells a read error from a normal end of file, so a script cut short by one is not run as if it
  // were whole.
  if (in.bad()) {
    error = "cannot read script " + Quote(file.string());
    return std::nullopt;
  }
  return Parse(text, file.string(), error);
}

// Gives the same "source:line: " prefix as a parse error, so problems found at either time read
// alike.
std::string Script::Where(const Command& command) const {
  return sourceName + ":" + std::to_string(command.line) + ": ";
}

}  // namespace platform
