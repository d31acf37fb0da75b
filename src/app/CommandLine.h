#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backends/desktop/RenderQuality.h"
#include "platform/backends/headless/HeadlessRunner.h"
#include "platform/backends/headless/Script.h"
#include "platform/replay/Recording.h"

namespace NALVEX::Gumbrawl {

/// The gumbrawl command line, checked whole (flags, numbers, scene name, folders, and every
/// line of the script) before anything opens stored settings or builds a scene.
class CommandLine {
 public:
  /// Exit status of a command line that cannot run; nothing was touched.
  static constexpr int kUsageError = 2;
  /// The scene a run starts in without --scene.
  /// The scene a headless run starts in (the game scene, for tests and bots).
  static constexpr const char* kDefaultScene = "SampleScene";
  /// The scene the desktop game starts in.
  static constexpr const char* kDefaultDesktopScene = "MenuScene";
  /// How long a run without --frames, --seconds or --script lasts, in real seconds.
  static constexpr double kDefaultSeconds = 10.0;
  /// The desktop window's size without --width and --height, and the largest either may be.
  static constexpr int kDefaultWidth = 1280;
  static constexpr int kDefaultHeight = 720;
  static constexpr int kMaxWindowSide = 8192;

  struct Options {
    bool headless = false;
    std::string scene = kDefaultScene;
    /// --frames N; --seconds S. At most one is set.
    std::optional<std::uint64_t> frames;
    std::optional<double> seconds;
    /// Real seconds per headless frame.
    double step = platform::HeadlessRunner::kDefaultStep;
    std::uint64_t seed = 0;
    /// Where settings.db lives (--data-dir, else the default data folder).
    std::filesystem::path dataDir;
    std::optional<platform::Script> script;
    /// --autoplay: the bot plays the game scene (headless or in the window).
    bool autoplay = false;
    /// --verbose: the game's development notes and the sound library's messages reach the terminal too.
    bool verbose = false;
    /// Empty: no --dump-state.
    std::filesystem::path dumpState;
    /// Desktop only: the PNG file the last frame is saved to before the run ends; empty: none.
    std::filesystem::path screenshot;
    /// Desktop window size in screen points (--width, --height).
    int width = kDefaultWidth;
    int height = kDefaultHeight;
    /// Desktop only: the 3D view's resolution as a fraction of the window's (--render-scale,
    /// 0.25 to 1); 0: the renderer's automatic choice.
    float renderScale = 0.f;
    /// Desktop only: --shadows sun|blob and --samples N (1, 2, 4 or 8) over the context's
    /// render quality; none and 0: the context's.
    std::optional<platform::ShadowKind> shadows;
    int samples = 0;
    bool sizeGiven = false;
    /// --record FILE: the run is recorded there; empty: not recorded.
    std::filesystem::path record;
    /// --replay FILE, read and checked whole; the scene and seed above are the recording's.
    std::shared_ptr<const platform::Recording> replay;
  };

  struct Parsed {
    /// Set when the run should go ahead.
    std::optional<Options> options;
    /// When there is nothing to run: the exit status (0 after --help, else kUsageError).
    int exitCode = 0;
    /// The help text, for stdout.
    std::string output;
    /// One line, "gumbrawl: <what is wrong>", for stderr.
    std::string error;
  };

  /// The build's version, written into recordings.
  static std::string_view BuildVersion();

  /// Parses `args` (without the program name). Scenes must be registered first.
  static Parsed Parse(const std::vector<std::string>& args);
  static Parsed Parse(int argc, const char* const* argv);
};

}  // namespace NALVEX::Gumbrawl
