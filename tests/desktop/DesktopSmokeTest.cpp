#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <glm/common.hpp>
#include <nlohmann/json.hpp>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include "app/AppTestSupport.h"
#include "app/CommandLine.h"
#include "app/RegisterScenes.h"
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

apptest::ExeResult RunDesktop(const std::vector<std::string>& args, const TempDir& scratch) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);  // a window without any display server
  return apptest::RunExe(args, scratch);
}

bool NoGl(const apptest::ExeResult& r) {
  return r.exitCode == 1 && r.err.find("(try --headless)") != std::string::npos;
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

}  // namespace
