#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <glm/common.hpp>
#include <nlohmann/json.hpp>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include "app/AppTestSupport.h"
#include "app/Autoplay.h"
#include "app/CommandLine.h"
#include "app/GameStateSections.h"
#include "app/RegisterScenes.h"
#include "app/RunDevices.h"
#include "platform/backends/headless/HeadlessRunner.h"
#include "platform/backends/headless/NullAudioOutput.h"
#include "platform/dump/StateDump.h"
#include "platform/storage/Settings.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneRegistry.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

namespace {

using apptest::TempDir;

struct Png {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;
};

Png ReadPng(const std::filesystem::path& file) {
  Png png;
  int channels = 0;
  unsigned char* data = stbi_load(file.c_str(), &png.width, &png.height, &channels, 4);
  if (data) {
    png.rgba.assign(data, data + static_cast<std::size_t>(png.width) * png.height * 4);
    stbi_image_free(data);
  }
  return png;
}

bool NoGl(const apptest::ExeResult& r) {
  return r.exitCode == 1 && r.err.find("(try --headless)") != std::string::npos;
}

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name(name) {
    if (const char* old = std::getenv(name)) previous = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (previous)
      setenv(name, previous->c_str(), 1);
    else
      unsetenv(name);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name;
  std::optional<std::string> previous;
};

// One Xvfb server for the desktop smoke tests, started at the first run that needs it on a
// display number it picks itself (-displayfd), and stopped when the test process ends.
class VirtualDisplay {
 public:
  static const VirtualDisplay& Get() {
    static VirtualDisplay display;
    return display;
  }
  ~VirtualDisplay() {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
  }
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  /// ":N", or empty when no server could be started.
  std::string name;
  std::string problem;

 private:
  VirtualDisplay() {
    int fds[2];
    if (pipe(fds) != 0) {
      problem = "no pipe for Xvfb";
      return;
    }
    pid = fork();
    if (pid == 0) {
      close(fds[0]);
      const int devNull = open("/dev/null", O_WRONLY);
      dup2(devNull, STDOUT_FILENO);
      dup2(devNull, STDERR_FILENO);
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    if (pid < 0) {
      close(fds[0]);
      problem = "cannot fork for Xvfb";
      return;
    }
    // The server writes its display number once it accepts clients; ten seconds is plenty.
    std::string number;
    pollfd ready{fds[0], POLLIN, 0};
    char c = 0;
    while (number.find('\n') == std::string::npos && poll(&ready, 1, 10000) > 0 && read(fds[0], &c, 1) == 1)
      number += c;
    close(fds[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) number.pop_back();
    if (number.empty()) {
      problem = "Xvfb did not start (is the xvfb package installed?)";
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
      pid = -1;
      return;
    }
    name = ":" + number;
  }

  pid_t pid = -1;
};

// The real window on the X server when there is one, else SDL's offscreen driver.
apptest::ExeResult RunDesktop(const std::vector<std::string>& args, const TempDir& scratch) {
  const ScopedEnv silentSound("ALSOFT_DRIVERS", "null");
  const VirtualDisplay& x = VirtualDisplay::Get();
  if (!x.name.empty()) {
    const ScopedEnv display("DISPLAY", x.name);
    const ScopedEnv driver("SDL_VIDEODRIVER", "x11");
    apptest::ExeResult result = apptest::RunExe(args, scratch);
    if (!NoGl(result)) return result;
  }
  const ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
  return apptest::RunExe(args, scratch);
}

// The real binary, its real window and renderer: a screenshot after a few frames of the
// default scene is a PNG of the window's size, the same picture every time.
TEST(DesktopSmoke, ScreenshotAfterFramesIsThePictureOfThatFrameEveryTime) {
  TempDir scratch;
  std::vector<std::string> pictures;
  for (const char* run : {"a", "b"}) {
    const std::string shot = std::string("shot-") + run + ".png";
    const apptest::ExeResult result =
        RunDesktop({"--frames", "5", "--width", "400", "--height", "240", "--screenshot", shot, "--data-dir", "data",
                    "--dump-state", "state.json"},
                   scratch);
    if (NoGl(result)) {
      GTEST_SKIP() << "no window or OpenGL ES 3 context can be made here: " << result.err;
    }
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const Png png = ReadPng(scratch / shot);
    ASSERT_EQ(png.width, 400) << "the drawable of a 400 × 240 window";
    ASSERT_EQ(png.height, 240);
    for (std::size_t i = 3; i < png.rgba.size(); i += 4) ASSERT_EQ(png.rgba[i], 255) << "opaque at byte " << i;
    pictures.push_back(apptest::ReadFile(scratch / shot));
    const auto dump = nlohmann::json::parse(apptest::ReadFile(scratch / "state.json"));
    EXPECT_EQ(dump["frame"], 5) << "the desktop ran exactly the frames asked for, on the fixed step";
    EXPECT_EQ(dump["scene"], NALVEX::Gumbrawl::CommandLine::kDefaultDesktopScene);
  }
  EXPECT_EQ(pictures[0], pictures[1]);
}

// Where the labels of scene `name` are on a `pixels` screen after `frames` fixed frames (the
// same run in this process), with the colour each is drawn in.
struct ShownLabel {
  std::string text;
  platform::Rect2D box;  // screen pixels, origin bottom-left
  glm::vec4 color;
};
struct SceneLook {
  bool hasCamera = false;
  std::vector<ShownLabel> labels;
};
SceneLook LookAt(const std::string& name, glm::vec2 pixels, int frames) {
  SceneLook look;
  platform::Engine engine(platform::Engine::Def{});
  platform::Input::SetScreenSize(pixels);
  if (!engine.LoadScene(name)) return look;
  for (int i = 0; i < frames; ++i) engine.Frame(1.0 / 60.0);
  platform::Scene& scene = *engine.ActiveScene();
  look.hasCamera = platform::Camera::Main(scene) != nullptr;
  for (platform::Text* t : scene.FindComponents<platform::Text>()) {
    platform::UiRect* r = t->Object().GetComponent<platform::UiRect>();
    if (!t->Enabled() || t->text.empty() || !r || t->EffectiveColor().a < 0.5f) continue;
    const std::optional<platform::Rect2D> box = r->ScreenRect();
    if (!box) continue;
    const platform::Rect2D on{glm::max(box->min, glm::vec2(0.f)), glm::min(box->max, pixels)};
    if (on.Width() < 4.f || on.Height() < 4.f) continue;
    look.labels.push_back({t->text, on, t->EffectiveColor()});
  }
  return look;
}

// Every registered scene, drawn by the real binary: a scene that shows something is not a
// blank picture, and its labels' glyphs are where its layout puts them, in their colour.
TEST(DesktopSmoke, EveryScenesScreenshotShowsItsLabelsWhereTheyAre) {
  NALVEX::Gumbrawl::RegisterScenes();
  constexpr int kWidth = 480, kHeight = 270, kFrames = 5;
  for (const std::string& name : platform::SceneRegistry::Names()) {
    SCOPED_TRACE(name);
    TempDir scratch;
    const apptest::ExeResult result =
        RunDesktop({"--scene", name, "--frames", std::to_string(kFrames), "--width", std::to_string(kWidth),
                    "--height", std::to_string(kHeight), "--screenshot", "shot.png", "--data-dir", "data"},
                   scratch);
    if (NoGl(result)) {
    GTEST_SKIP() << result.err;
  }
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const Png png = ReadPng(scratch / "shot.png");
    ASSERT_EQ(png.width, kWidth);
    ASSERT_EQ(png.height, kHeight);
    const auto pixel = [&png](int x, int yFromBottom) {
      const std::size_t i = (static_cast<std::size_t>(png.height - 1 - yFromBottom) * png.width + x) * 4;
      return glm::ivec3(png.rgba[i], png.rgba[i + 1], png.rgba[i + 2]);
    };
    std::size_t distinct = 0;
    for (std::size_t i = 4; i < png.rgba.size() && distinct == 0; i += 4)
      distinct += std::memcmp(&png.rgba[i], &png.rgba[0], 3) != 0;

    const SceneLook look = LookAt(name, {kWidth, kHeight}, kFrames);
    if (!look.hasCamera && look.labels.empty()) {
      EXPECT_EQ(distinct, 0u) << "a scene with nothing to draw is the clear colour alone";
      continue;
    }
    EXPECT_GT(distinct, 0u) << "the picture is blank";
    int labelsSeen = 0;
    std::string missing;
    for (const ShownLabel& label : look.labels) {
      const glm::ivec3 want(glm::round(glm::vec3(label.color) * 255.f));
      int near = 0;
      for (int y = static_cast<int>(label.box.min.y); y < static_cast<int>(label.box.max.y); ++y)
        for (int x = static_cast<int>(label.box.min.x); x < static_cast<int>(label.box.max.x); ++x) {
          const glm::ivec3 d = glm::abs(pixel(x, y) - want);
          near += d.x <= 24 && d.y <= 24 && d.z <= 24;
        }
      if (near >= 8)
        ++labelsSeen;
      else
        missing += " '" + label.text + "'";
    }
    if (!look.labels.empty()) {
      EXPECT_GT(labelsSeen, 0) << "no label's glyphs show where it is laid out:" << missing;
    }
  }
}

TEST(DesktopSmoke, AScreenshotThatCannotBeWrittenFailsTheRunWithOneLine) {
  TempDir scratch;
  // /proc exists, so the command line accepts it, but no file can be made there (not even by root).
  const apptest::ExeResult result =
      RunDesktop({"--frames", "1", "--screenshot", "/proc/gumbrawl-shot.png", "--data-dir", "data"}, scratch);
  if (NoGl(result)) {
    GTEST_SKIP() << result.err;
  }
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("gumbrawl: screenshot '/proc/gumbrawl-shot.png': cannot write the file"),
            std::string::npos)
      << result.err;
}

TEST(DesktopSmoke, WithoutAnyDisplayItSaysSoOnOneLineAndTouchesNothing) {
  TempDir scratch;
  const char* previous = std::getenv("SDL_VIDEODRIVER");
  const std::string saved = previous ? previous : "";
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  const apptest::ExeResult result = apptest::RunExe({"--frames", "2", "--data-dir", "data"}, scratch);
  if (previous)
    setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
  else
    unsetenv("SDL_VIDEODRIVER");
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.err, "gumbrawl: no display for the game window (no-such-driver not available) (try --headless)\n");
  EXPECT_FALSE(std::filesystem::exists(scratch / "data")) << "the stored settings were never opened";
}

// No display named and no driver asked for: SDL would fall back to its invisible offscreen
// window and the game would run unseen for good; it says so instead.
TEST(DesktopSmoke, WithNoDisplayNamedItNeverFallsBackToAnInvisibleWindow) {
  TempDir scratch;
  const ScopedEnv driver("SDL_VIDEODRIVER", "");
  const ScopedEnv display("DISPLAY", "");
  const ScopedEnv wayland("WAYLAND_DISPLAY", "");
  const apptest::ExeResult result = apptest::RunExe({"--frames", "2", "--data-dir", "data"}, scratch);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.err.rfind("gumbrawl: no display for the game window (neither DISPLAY nor WAYLAND_DISPLAY is set", 0), 0u)
      << result.err;
  EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << "one line: " << result.err;
  EXPECT_FALSE(std::filesystem::exists(scratch / "data")) << "the stored settings were never opened";
}

// The sound library's own start-up messages (ALSA probing a machine with no sound card, OpenAL
// Soft's "(EE)" lines) stay off the terminal unless --verbose asks for them.
TEST(DesktopSmoke, TheSoundLibrariesStartUpNoiseIsQuietUnlessVerbose) {
  const ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
  const ScopedEnv alsa("ALSOFT_DRIVERS", "alsa");
  for (const bool verbose : {false, true}) {
    SCOPED_TRACE(verbose);
    TempDir scratch;
    std::vector<std::string> args{"--frames", "2", "--data-dir", "data"};
    if (verbose) args.push_back("--verbose");
    const apptest::ExeResult result = apptest::RunExe(args, scratch);
    if (result.exitCode == 1 && result.err.find("(try --headless)") != std::string::npos)
      GTEST_SKIP() << "no window or GL context here: " << result.err;
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const bool noSoundCard = result.err.find("audio off:") != std::string::npos;
    const bool noise = result.err.find("ALSA lib") != std::string::npos || result.err.find("AL lib:") != std::string::npos;
    // A machine with a sound card has nothing to say either way.
    EXPECT_EQ(noise, verbose && noSoundCard) << result.err;
  }
}

TEST(DesktopCommandLine, ScreenshotAndWindowSizeFlags) {
  NALVEX::Gumbrawl::RegisterScenes();
  TempDir scratch;
  std::filesystem::create_directories(scratch / "pictures");
  const std::string dir = (scratch / "pictures").string();
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string error;  // empty: accepted
  };
  const std::vector<Case> cases = {
      {"png in a folder that exists", {"--screenshot", dir + "/a.png", "--width", "640", "--height", "1"}, ""},
      {"upper-case extension", {"--screenshot", dir + "/a.PNG"}, ""},
      {"not a png", {"--screenshot", dir + "/a.jpg"}, "gumbrawl: --screenshot: '" + dir + "/a.jpg' does not end in .png"},
      {"missing folder",
       {"--screenshot", dir + "/none/a.png"},
       "gumbrawl: --screenshot: the folder '" + dir + "/none' does not exist"},
      {"a folder", {"--screenshot", dir}, "gumbrawl: --screenshot: '" + dir + "' is not a file name"},
      {"with --headless",
       {"--headless", "--screenshot", dir + "/a.png"},
       "gumbrawl: --screenshot needs the desktop window; it does not go with --headless"},
      {"zero width", {"--width", "0"}, "gumbrawl: --width: '0' is not a whole number of points from 1 to 8192"},
      {"huge height", {"--height", "8193"}, "gumbrawl: --height: '8193' is not a whole number of points from 1 to 8192"},
      {"negative width", {"--width", "-5"}, "gumbrawl: --width: '-5' is not a whole number of points from 1 to 8192"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--data-dir", (scratch / "data").string()});
    const auto parsed = NALVEX::Gumbrawl::CommandLine::Parse(args);
    if (c.error.empty()) {
      ASSERT_TRUE(parsed.options) << c.name << ": " << parsed.error;
    } else {
      EXPECT_FALSE(parsed.options) << c.name;
      EXPECT_EQ(parsed.exitCode, NALVEX::Gumbrawl::CommandLine::kUsageError) << c.name;
      EXPECT_EQ(parsed.error, c.error) << c.name;
    }
  }
  const auto parsed = NALVEX::Gumbrawl::CommandLine::Parse(cases[0].args);
  ASSERT_TRUE(parsed.options);
  EXPECT_EQ(parsed.options->screenshot, dir + "/a.png");
  EXPECT_EQ(parsed.options->width, 640);
  EXPECT_EQ(parsed.options->height, 1);
  const auto bare = NALVEX::Gumbrawl::CommandLine::Parse(std::vector<std::string>{});
  ASSERT_TRUE(bare.options);
  EXPECT_TRUE(bare.options->screenshot.empty());
  EXPECT_EQ(bare.options->width, 1280);
  EXPECT_EQ(bare.options->height, 720);
}

// ---- The five screens of the README, taken with the scripts `make screenshots` uses. ----

namespace fs = std::filesystem;

const fs::path kShotScripts = fs::path(GUMBRAWL_SOURCE_DIR) / "scripts" / "screenshots";
// Half the README's 1280 × 720: the same layout at a quarter of the pixels to draw.
constexpr glm::ivec2 kShotPixels{640, 360};

// A screenshot script: its commands, and the flags of its "# args:" line.
struct ShotScript {
  fs::path file;
  std::vector<std::string> args;
  std::vector<std::string> prepare;  // a headless run that fills the data folder first
};
ShotScript ReadShotScript(const std::string& name) {
  ShotScript shot{kShotScripts / (name + ".txt"), {}, {}};
  std::istringstream lines(apptest::ReadFile(shot.file));
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string>* into = line.rfind("# args:", 0) == 0 ? &shot.args
                                     : line.rfind("# prepare:", 0) == 0 ? &shot.prepare
                                                                        : nullptr;
    if (!into) continue;
    std::istringstream words(line.substr(line.find(':') + 1));
    for (std::string w; words >> w;) into->push_back(w);
  }
  return shot;
}

struct Shot {
  Png png;
  nlohmann::json dump;
  std::string skipped;  // why no GL context could be had; empty: taken
  std::string error;    // a failed run's stderr
};
Shot TakeShot(const ShotScript& script, const TempDir& scratch) {
  std::vector<std::string> args = script.args;
  args.insert(args.end(), {"--script", script.file.string(), "--width", std::to_string(kShotPixels.x), "--height",
                           std::to_string(kShotPixels.y), "--screenshot", "shot.png", "--data-dir", "data",
                           "--dump-state", "state.json"});
  const apptest::ExeResult result = RunDesktop(args, scratch);
  Shot shot;
  if (NoGl(result)) {
    shot.skipped = result.err;
  } else if (result.exitCode != 0) {
    shot.error = "exit " + std::to_string(result.exitCode) + ": " + result.err;
  } else {
    shot.png = ReadPng(scratch / "shot.png");
    shot.dump = nlohmann::json::parse(apptest::ReadFile(scratch / "state.json"));
  }
  return shot;
}

// The same run in this process on the headless clock (same flags, script, seed and step), so
// the test can ask its layout and camera where things are; its dump must agree with the window's.
class Twin {
 public:
  Twin(const ShotScript& script, const TempDir& scratch) {
    NALVEX::Gumbrawl::RegisterScenes();
    std::vector<std::string> args = script.args;
    args.insert(args.end(), {"--headless", "--script", script.file.string(), "--data-dir", (scratch / "twin").string()});
    const NALVEX::Gumbrawl::CommandLine::Parsed parsed = NALVEX::Gumbrawl::CommandLine::Parse(args);
    if (!parsed.options) {
      error = parsed.error;
      return;
    }
    const auto& o = *parsed.options;
    NALVEX::Gumbrawl::RegisterGameStateSections();
    devices.emplace(std::make_unique<platform::NullAudioOutput>(), nullptr, "gumbrawl-desktop");
    engine.emplace(platform::Engine::Def{.seed = o.seed, .settings = platform::Settings::Open(o.dataDir)});
    platform::Input::SetScreenSize(glm::vec2(kShotPixels));
    if (!engine->LoadScene(o.scene)) {
      error = "cannot load " + o.scene;
      return;
    }
    if (o.autoplay) NALVEX::Gumbrawl::Autoplay::Attach(*engine);
    platform::HeadlessRunner runner(*engine, o.step);
    runner.RunScript(*o.script, [] { return true; });
    dump = nlohmann::json::parse(platform::StateDump::ToString(*engine, false));
  }
  ~Twin() {
    engine.reset();
    devices.reset();
    NALVEX::Gumbrawl::UnregisterGameStateSections();
  }
  Twin(const Twin&) = delete;
  Twin& operator=(const Twin&) = delete;

  platform::Scene& Scene() { return *engine->ActiveScene(); }
  // The screen rectangle (pixels, origin bottom-left) of the active object at `path`.
  std::optional<platform::Rect2D> RectOf(const std::string& path) {
    for (platform::UiRect* r : Scene().FindComponents<platform::UiRect>())
      if (r->Object().Path() == path) return r->ScreenRect();
    return std::nullopt;
  }
  // Where the main camera shows world point `p`, in pixels from the bottom-left.
  glm::vec2 ScreenPoint(glm::vec3 p) {
    const platform::Camera* camera = platform::Camera::Main(Scene());
    const glm::vec3 v = camera->WorldToViewportPoint(p, float(kShotPixels.x) / float(kShotPixels.y));
    return glm::vec2(v) * glm::vec2(kShotPixels);
  }

  std::string error;
  nlohmann::json dump;

 private:
  std::optional<NALVEX::Gumbrawl::RunDevices> devices;
  std::optional<platform::Engine> engine;
};

glm::ivec3 PixelAt(const Png& png, int x, int yFromBottom) {
  x = std::clamp(x, 0, png.width - 1);
  yFromBottom = std::clamp(yFromBottom, 0, png.height - 1);
  const std::size_t i = (static_cast<std::size_t>(png.height - 1 - yFromBottom) * png.width + x) * 4;
  return {png.rgba[i], png.rgba[i + 1], png.rgba[i + 2]};
}
// Pixels of `box` (screen pixels, origin bottom-left) within `tolerance` of `colour` in every channel.
int CountNear(const Png& png, platform::Rect2D box, glm::ivec3 colour, int tolerance = 24) {
  int n = 0;
  for (int y = int(box.min.y); y < int(box.max.y); ++y)
    for (int x = int(box.min.x); x < int(box.max.x); ++x) {
      const glm::ivec3 d = glm::abs(PixelAt(png, x, y) - colour);
      n += d.x <= tolerance && d.y <= tolerance && d.z <= tolerance;
    }
  return n;
}
std::size_t DistinctColours(const Png& png) {
  std::vector<std::uint32_t> seen;
  for (std::size_t i = 0; i < png.rgba.size(); i += 4)
    seen.push_back(std::uint32_t(png.rgba[i]) << 16 | std::uint32_t(png.rgba[i + 1]) << 8 | png.rgba[i + 2]);
  std::sort(seen.begin(), seen.end());
  return static_cast<std::size_t>(std::unique(seen.begin(), seen.end()) - seen.begin());
}

// A label is drawn when its glyphs (pixels of its colour) show inside its laid-out rectangle.
::testing::AssertionResult LabelDrawn(Twin& twin, const Png& png, const std::string& path) {
  for (platform::Text* t : twin.Scene().FindComponents<platform::Text>()) {
    if (t->Object().Path() != path || !t->Enabled() || t->text.empty()) continue;
    const std::optional<platform::Rect2D> box = t->Object().GetComponent<platform::UiRect>()->ScreenRect();
    if (!box) return ::testing::AssertionFailure() << path << " is not on a screen canvas";
    const glm::ivec3 colour(glm::round(glm::vec3(t->EffectiveColor()) * 255.f));
    // Small glyphs are mostly edge: a pixel counts when it is nearer the label's colour than
    // halfway to the colour most of the rectangle shows (what the text is drawn on).
    std::map<std::array<int, 3>, int> histogram;
    for (int y = int(box->min.y); y < int(box->max.y); ++y)
      for (int x = int(box->min.x); x < int(box->max.x); ++x) {
        const glm::ivec3 p = PixelAt(png, x, y);
        ++histogram[{p.x, p.y, p.z}];
      }
    if (histogram.empty()) return ::testing::AssertionFailure() << path << " has an empty rectangle";
    const auto most = std::max_element(histogram.begin(), histogram.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    const glm::ivec3 ground(most->first[0], most->first[1], most->first[2]);
    const glm::ivec3 gap = glm::abs(ground - colour);
    const int contrast = std::max({gap.x, gap.y, gap.z});
    const int near = contrast < 48 ? 0 : CountNear(png, *box, colour, contrast / 2);
    if (near >= 8) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "'" << t->text << "' (" << path << "): " << near
                                         << " pixels of its colour in its rectangle";
  }
  return ::testing::AssertionFailure() << "no active label " << path;
}

// The share of `box` whose pixels differ from `background` by more than a shade.
float ShareUnlike(const Png& png, platform::Rect2D box, glm::ivec3 background) {
  const float area = box.Width() * box.Height();
  return area <= 0.f ? 0.f : 1.f - float(CountNear(png, box, background, 30)) / area;
}
platform::Rect2D Around(glm::vec2 centre, glm::vec2 half) { return {centre - half, centre + half}; }
glm::vec3 Vec3(const nlohmann::json& j) { return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()}; }

// The fighter at its dumped position is on screen: the part of it `height` world units above
// its feet, seen through the camera, is unlike the background a little beside it on screen,
// and that spot beside it is plain (ground or sky, not more fighter).
void ExpectFighterShown(Twin& twin, const Png& png, glm::vec3 feet, float height, const std::string& who) {
  SCOPED_TRACE(who);
  const glm::vec2 at = twin.ScreenPoint(feet + glm::vec3(0.f, height, 0.f));
  const glm::vec2 above = twin.ScreenPoint(feet + glm::vec3(0.f, height + 0.25f, 0.f));
  const platform::Rect2D screen{glm::vec2(0.f), glm::vec2(kShotPixels)};
  ASSERT_TRUE(screen.Contains(at)) << at.x << ", " << at.y;
  // A box a quarter of a world unit high; the background six box widths to the side.
  const float h = std::max(3.f, glm::distance(at, above) * 0.5f);
  glm::vec2 beside = at + glm::vec2(6.f * h, 0.f);
  if (beside.x >= float(kShotPixels.x) - h) beside = at - glm::vec2(6.f * h, 0.f);
  // The background is the spot's middle colour by brightness: a patterned floor (plank joints,
  // tile grout) is plain by it, where a single pixel might fall on a joint.
  std::vector<glm::ivec3> spot;
  for (int y = int(beside.y - h); y < int(beside.y + h); ++y)
    for (int x = int(beside.x - h); x < int(beside.x + h); ++x) spot.push_back(PixelAt(png, x, y));
  std::sort(spot.begin(), spot.end(), [](glm::ivec3 a, glm::ivec3 b) { return a.x + a.y + a.z < b.x + b.y + b.z; });
  const glm::ivec3 background = spot.empty() ? PixelAt(png, int(beside.x), int(beside.y)) : spot[spot.size() / 2];
  const float onBody = ShareUnlike(png, Around(at, {h, h}), background);
  const float plain = ShareUnlike(png, Around(beside, {h, h}), background);
  EXPECT_GT(onBody, 0.5f) << "at (" << at.x << ", " << at.y << ") against rgb " << background.x << ","
                          << background.y << "," << background.z;
  EXPECT_LT(plain, 0.2f) << "beside it at (" << beside.x << ", " << beside.y << ")";
}

class DesktopScreens : public ::testing::Test {
 protected:
  // Takes screen `name` with its script; false (and the test skipped or failed) if not taken.
  bool Take(const std::string& name) {
    script = ReadShotScript(name);
    if (script.args.empty()) {
      ADD_FAILURE() << script.file << " has no '# args:' line";
      return false;
    }
    if (!script.prepare.empty()) {
      std::vector<std::string> args = script.prepare;
      args.insert(args.begin(), "--headless");
      args.insert(args.end(), {"--data-dir", "data"});
      const apptest::ExeResult prepared = apptest::RunExe(args, scratch);
      EXPECT_EQ(prepared.exitCode, 0) << prepared.err;
      if (prepared.exitCode != 0) return false;
      fs::copy(scratch / "data", scratch / "twin", fs::copy_options::recursive);
    }
    shot = TakeShot(script, scratch);
    if (!shot.skipped.empty()) {
      skip = "neither Xvfb (" + VirtualDisplay::Get().problem + ") nor the offscreen driver gives an OpenGL ES 3 context: " +
             shot.skipped;
      return false;
    }
    EXPECT_EQ(shot.error, "");
    if (!shot.error.empty()) return false;
    EXPECT_EQ(shot.png.width, kShotPixels.x);
    EXPECT_EQ(shot.png.height, kShotPixels.y);
    EXPECT_GT(DistinctColours(shot.png), 50u) << "a picture of " << name << " is not a blank screen";
    twin.emplace(script, scratch);
    EXPECT_EQ(twin->error, "");
    if (!twin->error.empty()) return false;
    // The twin stands for the window's run only if they agree on what the run did.
    for (const char* key : {"scene", "frame", "labels", "player", "camera", "match", "loading"})
      EXPECT_EQ(twin->dump[key], shot.dump[key]) << key;
    return !::testing::Test::HasFailure();
  }

  TempDir scratch;
  ShotScript script;
  Shot shot;
  std::string skip;
  std::optional<Twin> twin;
};

#define TAKE_OR_SKIP(name)                     \
  do {                                         \
    if (!Take(name)) {                         \
      if (!skip.empty()) GTEST_SKIP() << skip; \
      return;                                  \
    }                                          \
  } while (false)

TEST_F(DesktopScreens, MenuShowsTitleAndButtons) {
  TAKE_OR_SKIP("menu");
  EXPECT_EQ(shot.dump["scene"], "MenuScene");
  for (const char* label : {"Canvas/Title", "Canvas/PlayButton/Label"})
    EXPECT_TRUE(LabelDrawn(*twin, shot.png, label));
}

TEST_F(DesktopScreens, LoadingScreenShowsItsBarThenTheContinueButton) {
  TAKE_OR_SKIP("loading");
  EXPECT_EQ(shot.dump["loading"]["continueShown"], true);
  // "LOADING..." sits on the bar and goes with it: the button alone says what to do now.
  EXPECT_EQ(shot.dump["labels"].count("Canvas/SceneLoader/LoadingScreen/LoadingBar/Label"), 0u);
  const std::string button = "Canvas/SceneLoader/LoadingScreen/SceneActivation/ContinueButton";
  EXPECT_TRUE(LabelDrawn(*twin, shot.png, button + "/Label"));
  const std::optional<platform::Rect2D> face = twin->RectOf(button);
  ASSERT_TRUE(face);
  EXPECT_GT(CountNear(shot.png, *face, {90, 210, 90}), int(face->Width() * face->Height() * 0.4f));

  // The frame after the click, from the same script cut there: the bar, empty, before the button.
  std::string cut;
  std::istringstream lines(apptest::ReadFile(script.file));
  for (std::string line; std::getline(lines, line);) {
    cut += line + "\n";
    if (line.rfind("click", 0) == 0) break;
  }
  apptest::WriteFile(scratch / "bar.txt", cut + "frames 1\n");
  ShotScript barScript{scratch / "bar.txt", script.args, {}};
  twin.reset();  // one engine at a time
  const Shot bar = TakeShot(barScript, scratch);
  ASSERT_EQ(bar.error, "");
  EXPECT_EQ(bar.dump["loading"]["continueShown"], false);
  Twin barTwin(barScript, scratch);
  const std::optional<platform::Rect2D> track = barTwin.RectOf("Canvas/SceneLoader/LoadingScreen/LoadingBar");
  ASSERT_TRUE(track) << "no loading bar on screen";
  EXPECT_TRUE(LabelDrawn(barTwin, bar.png, "Canvas/SceneLoader/LoadingScreen/LoadingBar/Label"));
  EXPECT_GT(CountNear(bar.png, *track, {50, 56, 80}, 12), int(track->Width() * track->Height() * 0.6f));
}

TEST_F(DesktopScreens, WaveUnderTheBotShowsBothFightersAtTheirDumpedPlaces) {
  TAKE_OR_SKIP("wave");
  ASSERT_EQ(shot.dump["enemies"].size(), 1u);
  EXPECT_EQ(shot.dump["player"]["params"]["IsFighting"], true) << "the bot is attacking";
  ExpectFighterShown(*twin, shot.png, Vec3(shot.dump["player"]["position"]), 1.f, "player body");
  // The enemy stands behind the player from this camera, mostly hidden: the dump says it is in reach.
  EXPECT_LT(glm::distance(Vec3(shot.dump["enemies"][0]["position"]), Vec3(shot.dump["player"]["position"])), 1.8f);
  EXPECT_TRUE(LabelDrawn(*twin, shot.png, "Canvas/Hud/WaveTitle"));
}

TEST_F(DesktopScreens, ScoreBoardAfterAWonWaveShowsItsLabels) {
  TAKE_OR_SKIP("scoreboard");
  EXPECT_EQ(shot.dump["match"]["subLevelIndex"], 0) << "the next-wave button was not pressed yet";
  EXPECT_EQ(shot.dump["match"]["totalEnemiesKilled"], 1);
  EXPECT_EQ(shot.dump["scoreBoard"]["shown"], true);
  EXPECT_EQ(shot.dump["scoreBoard"]["final"], "500") << "counted up";
  for (const char* label : {"EarnedLabel", "EarnedCoins", "Total/FinalCoins", "ClaimButton/Label"})
    EXPECT_TRUE(LabelDrawn(*twin, shot.png, std::string("Canvas/ScoreBoard/Card/") + label));
}

// The options screen over the menu draws its rows' names and values, the left hand's
// layout chosen on it stored as the player chose it.
TEST_F(DesktopScreens, OptionsScreenDrawsItsRows) {
  TAKE_OR_SKIP("options");
  EXPECT_EQ(shot.dump["settings"]["OptionLeftHanded"], 1);
  const std::string controls = "Canvas/Options/OptionsControls/";
  for (const std::string& label :
       {std::string("Canvas/Options/OptionsTitle"), controls + "OptionLeftHanded/Label",
        controls + "OptionLeftHanded/OptionLeftHandedToggle/OptionLeftHandedValue",
        controls + "OptionKeyAttack/OptionKeyAttackButton/OptionKeyAttackValue",
        controls + "OptionControlsSize/OptionControlsSizeValue"})
    EXPECT_TRUE(LabelDrawn(*twin, shot.png, label)) << label;
  EXPECT_EQ(shot.dump["labels"][controls + "OptionLeftHanded/OptionLeftHandedToggle/OptionLeftHandedValue"], "ON");
}

// Rage is reached by playing: the fighter is in rage, the camera is the rage camera at its
// side, and the bar shows nearly full.
TEST_F(DesktopScreens, RageShotIsPlayedIntoRageAndSeenFromTheRageCamera) {
  TAKE_OR_SKIP("rage");
  EXPECT_EQ(shot.dump["rage"]["inRage"], true);
  EXPECT_GT(shot.dump["rage"]["value"].get<float>(), 9.f);
  EXPECT_EQ(shot.dump["player"]["isDead"], false);
  EXPECT_EQ(shot.dump["camera"]["rageCam"]["isOn"], true);
  EXPECT_EQ(shot.dump["camera"]["joystickCamera"]["enabled"], false);
  const std::optional<platform::Rect2D> track = twin->RectOf("Canvas/Controls/RageBar");
  ASSERT_TRUE(track);
  const glm::vec2 size = track->max - track->min;
  EXPECT_GT(float(CountNear(shot.png, *track, {230, 50, 30}, 30)), 0.6f * size.x * size.y) << "the bar is red most of its length";
}

TEST_F(DesktopScreens, WardrobeTilesAreCutAtTheEdgeOfTheirList) {
  TAKE_OR_SKIP("wardrobe");
  for (const char* label : {"Canvas/Wardrobe/BackButton/Label", "Canvas/Wardrobe/WardrobeWallet/WardrobeCoins"})
    EXPECT_TRUE(LabelDrawn(*twin, shot.png, label));
  ExpectFighterShown(*twin, shot.png, Vec3(shot.dump["player"]["position"]), 1.f, "preview body");
  const std::optional<platform::Rect2D> view = twin->RectOf("Canvas/Wardrobe/OutfitsList");
  ASSERT_TRUE(view);
  // The tile that the list's right edge cuts through.
  std::optional<platform::Rect2D> cut;
  for (platform::UiRect* r : twin->Scene().FindComponents<platform::UiRect>()) {
    const platform::Transform* parent = r->GetTransform().Parent();
    if (!parent || parent->Object().Path() != "Canvas/Wardrobe/OutfitsList/Content" || !r->Object().ActiveInHierarchy())
      continue;
    const std::optional<platform::Rect2D> tile = r->ScreenRect();
    if (tile && tile->min.x < view->max.x - 4.f && tile->max.x > view->max.x + 4.f) cut = tile;
  }
  ASSERT_TRUE(cut) << "no tile reaches past the list's right edge at " << view->max.x;
  const glm::ivec3 tileColour{235, 235, 240};
  const platform::Rect2D inside{{view->max.x - 4.f, cut->min.y}, {view->max.x - 1.f, cut->max.y}};
  const platform::Rect2D outside{{view->max.x + 1.f, cut->min.y}, {std::min(cut->max.x, float(kShotPixels.x)), cut->max.y}};
  EXPECT_GT(CountNear(shot.png, inside, tileColour, 16), 4) << "the tile shows inside the list";
  EXPECT_EQ(CountNear(shot.png, outside, tileColour, 16), 0) << "and is cut at its edge";
}

}  // namespace
