#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/ads/AdNotification.h"
#include "platform/ads/SimulatedAdScreen.h"
#include "platform/input/Key.h"
#include "platform/os/Reachability.h"
#include "platform/storage/Settings.h"

namespace platform {

/// One input a recorded frame saw, in the order it reached the game.
struct ReplayEvent {
  enum class Kind {
    Key,      // `key` went down or up (`down`)
    Axis,     // the axis `text` is overridden with `value`, or given back (nullopt)
    Pointer,  // pointer `pointerId` at `at` (pixels from the bottom-left), pressed or not
    Scroll,   // the wheel turned by `at` notches
    Screen,   // the drawable area became `at` pixels
    Network,  // the network as the game sees it became `network`
    Click,    // the button of the active object `text` was clicked (a script's or a bot's)
    AdReset,  // another ad service was installed: what the old one had loaded is forgotten
    Option,   // the program's option `text` was set to `option` (a script's)
  };
  Kind kind = Kind::Key;
  Key key = Key::None;
  bool down = false;
  std::string text;
  std::optional<float> value;
  int pointerId = 0;
  glm::vec2 at{0.f};
  std::string option;
  Reachability network = Reachability::ViaLocalArea;
  bool operator==(const ReplayEvent&) const = default;
};

/// One recorded frame: its real delta, whether it was held, and what reached the game.
struct ReplayFrame {
  /// Real seconds since the previous frame, as the engine was given them.
  double delta = 0.0;
  /// The frame was held (an advertisement covered the game): only held-frame hooks ran.
  bool held = false;
  /// Between the previous frame and this one (a script's clicks, the network, service changes).
  std::vector<ReplayEvent> before;
  /// In the frame's platform-events step: keys, axes, pointers, wheel, screen, a bot's clicks.
  std::vector<ReplayEvent> input;
  /// The ad notifications delivered in this frame, in delivery order; ad ids count from the
  /// recording's start (the first ad object made after it is 1).
  std::vector<AdNotification> ads;
  /// The advertisement on screen at the end of the frame (ad id counted as above).
  std::optional<SimulatedAdScreen> adScreen;
};

/// A recorded run as JSON lines, one object a line: a header, one line a frame, an end line.
/// The format is written down in src/app/README.md ("Replays"); Load checks a file whole.
class Recording {
 public:
  /// The format version this build writes and reads.
  static constexpr int kVersion = 1;
  /// Longest line read; a longer one is damage, not a frame.
  static constexpr std::size_t kMaxLineBytes = 1 << 20;

  struct Header {
    /// The build that recorded (informative: another build may play the run differently).
    std::string build;
    std::string platform;
    std::uint64_t seed = 0;
    std::string scene;
    /// The drawable area when the run started, pixels.
    glm::vec2 screen{1280.f, 720.f};
    Reachability network = Reachability::ViaLocalArea;
    /// Every stored setting when the run started; a replay starts from these, never from a file.
    std::vector<std::pair<std::string, Settings::Value>> settings;
  };

  Header header;
  std::vector<ReplayFrame> frames;
  /// Digest (Digest) of the recorded run's final pretty state dump.
  std::string dumpDigest;

  /// Reads and checks `file` whole; nullopt with `error` (one line, "FILE:LINE: what") when it
  /// is not a replay of this format version, is damaged or truncated.
  static std::optional<Recording> Load(const std::filesystem::path& file, std::string& error);
  /// The same from text already read; `name` is used in messages.
  static std::optional<Recording> Parse(std::string_view text, const std::string& name, std::string& error);

  /// The lines of a recording, each without its newline.
  static std::string HeaderLine(const Header& header);
  static std::string FrameLine(std::uint64_t number, const ReplayFrame& frame);
  static std::string EndLine(std::uint64_t frameCount, std::string_view dumpDigest);

  /// "fnv1a64:" and 16 hex digits of the FNV-1a hash of `text`: short, and the same on every machine.
  static std::string Digest(std::string_view text);
};

}  // namespace platform
