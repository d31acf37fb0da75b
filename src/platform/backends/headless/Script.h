#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// A headless input script: one command a line, checked whole before anything runs.
///
///   wait S          run frames for S real seconds of the headless clock, rounded up
///   frames N        run N frames
///   click NAME      click the button of the active object NAME (a name or a path "a/b")
///   pointer-down NAME / pointer-up NAME
///                   put a finger down on (lift it from) the centre of NAME's rectangle; it
///                   goes to whatever widget is on top there, as a real touch would
///   press KEY       hold a key down (lowercase key names: a, space, left, f11, ...)
///   release KEY     let it go
///   axis H V        hold the "Horizontal" and "Vertical" axes at H and V, each in [-1, 1]
///   ads MODE        run the scripted ad network in MODE: fill, nofill, failshow,
///                   reward-after-close or close-no-reward (see ScriptedAdService)
///   ads latency S   answer ad loads S real seconds after they are made
///   network on|off  make the network reachable or not
///   option NAME VALUE  set one of the program's options (ScriptedInput::SetOptionHandler)
///   dump            write the state dump now
///   kill            end the process at once, as a phone kills an app: nothing is flushed
///
/// Blank lines and lines starting with '#' are skipped; surrounding spaces do not count.
class Script {
 public:
  struct Command {
    enum class Kind { Wait, Frames, Click, PointerDown, PointerUp, Press, Release, Axis, AdMode, AdLatency, Network, Option, Dump, Kill };
    Kind kind = Kind::Dump;
    /// 1-based line of the command in its script.
    int line = 0;
    /// Wait and AdLatency: real seconds, in [0, kMaxWaitSeconds].
    double seconds = 0.0;
    /// Frames: how many, at most kMaxFrames.
    std::uint64_t frames = 0;
    /// Click: the object's name or path; Press/Release: the key name; AdMode: the mode's
    /// name; Network: "on" or "off"; Option: the option's name.
    std::string argument;
    /// Option: the value, one word.
    std::string value;
    /// Axis: the values, in [-1, 1].
    float horizontal = 0.f;
    float vertical = 0.f;
  };

  /// Longest single `wait`, in real seconds (keeps frame counts far from overflow).
  static constexpr double kMaxWaitSeconds = 1e6;
  /// Most frames of a single `frames`.
  static constexpr std::uint64_t kMaxFrames = 1'000'000'000;
  /// Largest script file read (16 MiB); a longer one, or a device, is refused before it is read whole.
  static constexpr std::size_t kMaxFileBytes = std::size_t{16} << 20;

  /// Parses script text; on a bad line returns nothing and sets `error` to
  /// "<sourceName>:<line>: <what is wrong>".
  static std::optional<Script> Parse(std::string_view text, std::string_view sourceName, std::string& error);
  /// Reads and parses a script file (a regular file or a pipe of at most kMaxFileBytes); names it
  /// in errors as `file` was written.
  static std::optional<Script> Load(const std::filesystem::path& file, std::string& error);

  /// The name used in messages about this script's lines (its file as given).
  const std::string& SourceName() const { return sourceName; }
  const std::vector<Command>& Commands() const { return commands; }
  /// "<sourceName>:<line>: " for messages about a command of this script.
  std::string Where(const Command& command) const;

 private:
  std::string sourceName;
  std::vector<Command> commands;
};

}  // namespace platform
