#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// The development log: lines for developers, never shown to the player.
/// Lines go to stderr unless a sink is installed (tests capture them with LogCapture); a sink
/// sees every line, the terminal sees notes only when verbose.
class Log {
 public:
  using Sink = std::function<void(std::string_view line)>;

  /// Writes one line (no trailing newline needed): a warning or an error, always on the terminal.
  static void Write(std::string_view line);
  /// Writes a development note (the game's own trace lines, such as "DEAD"): kept in the log,
  /// printed on the terminal only when verbose.
  static void Info(std::string_view line);
  /// Verbose: notes reach the terminal too, and libraries keep their own start-up chatter.
  static void SetVerbose(bool verbose);
  static bool Verbose();
  /// Replaces the sink; an empty sink restores stderr. Returns the previous sink.
  static Sink SetSink(Sink sink);
  /// `text` made safe to echo inside one line: control characters (line breaks, tabs, escape
  /// sequences) become `\n`, `\t`, `\r` or `\xNN`; everything else, UTF-8 included, is kept.
  static std::string OneLine(std::string_view text);
  /// `text` for a log line: in double quotes, quotes and backslashes escaped, control characters as `OneLine`, cut
  /// after `maxBytes` bytes with its whole length said, so stored or outside text stays one short line.
  static std::string Excerpt(std::string_view text, std::size_t maxBytes = 64);
};

/// Captures every log line while it lives (and restores the previous sink after).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& Lines() const { return lines; }
  /// True if some captured line contains `text`.
  bool Contains(std::string_view text) const;

 private:
  std::vector<std::string> lines;
  Log::Sink previous;
};

}  // namespace platform
