#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/os/Reachability.h"
#include "platform/replay/Recording.h"

namespace platform {

class Engine;

/// Records a run as it happens (see Recording for the format): the header when it starts,
/// then one line a frame with the real delta and every input the game saw, taken where input
/// reaches the game whatever fed it (a script, a bot, the window's devices, an ad network):
/// the keys' edges, axis overrides, pointer samples, wheel and screen size as platform::Input
/// holds them once the frame's platform-events step is over; the network as Os reports it
/// when each frame begins and at each click between frames;
/// the clicks of scripts and bots (NoteClick); the ad notifications the hub delivered and the
/// advertisement on screen; whether the frame was held.
///
/// One recorder at a time. Start it right after the engine is made, before its first scene is
/// loaded (the stored settings and the screen are taken then) and before any other frame hook
/// but the window's; call EndFrame after every Engine::Frame and Finish after the last.
class Recorder {
 public:
  struct Def {
    std::filesystem::path file;
    /// The build's version for the header.
    std::string build;
    /// The scene the run starts in, and the seed the engine was made with.
    std::string scene;
    std::uint64_t seed = 0;
  };

  /// Writes the header to `def.file` and attaches to `engine`; nullptr with `error` set (one
  /// line) when the file cannot be written.
  static std::unique_ptr<Recorder> Start(Engine& engine, const Def& def, std::string& error);
  ~Recorder();
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  /// Writes the line of the frame that has just run.
  void EndFrame();
  /// Writes the end line with the digest of `finalDump` (the run's last pretty state dump)
  /// and closes the file; false (logged) if any line could not be written.
  bool Finish(std::string_view finalDump);
  std::uint64_t FramesRecorded() const { return frames; }

  /// A script's or a bot's click on `nameOrPath` (not the game's own shortcuts, which follow
  /// from recorded keys); recorded by the running recorder, if there is one.
  static void NoteClick(std::string_view nameOrPath);
  /// A script's option set to `value` (ScriptedInput::SetOption), recorded like a click.
  static void NoteOption(std::string_view name, std::string_view value);

 private:
  explicit Recorder(Engine& engine);
  void BeginFrame();
  void TakeInput();
  void NoteNetwork(std::vector<ReplayEvent>& into);
  void Write(const std::string& line);

  Engine& engine;
  std::ofstream out;
  std::filesystem::path file;
  std::shared_ptr<int> token;  // the hooks' life: they do nothing once the recorder is gone
  ReplayFrame frame;
  std::vector<ReplayEvent> clicks;
  bool inFrame = false;
  std::uint64_t frames = 0;
  std::uint64_t adBase = 0;
  std::uint64_t adInstalls = 0;
  glm::vec2 screen{0.f};
  Reachability network = Reachability::ViaLocalArea;
  std::optional<float> axes[2];
  bool failed = false;
};

}  // namespace platform
