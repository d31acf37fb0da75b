#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/common.hpp>
#include <nlohmann/json.hpp>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include "app/AppTestSupport.h"
#include "platform/backends/desktop/AdOverlay.h"
#include "platform/core/Color32.h"

namespace {

using apptest::TempDir;
using platform::Color32;

// The real binary in its real window (SDL's offscreen driver): the menu's "watch ad" button
// puts an interstitial on screen, the game's frames are held under it, and the screenshot is
// the advertisement, counting down, drawn over the menu.
TEST(DesktopSmokeAdvertisement, TheMenusInterstitialIsOnTheScreenshot) {
  constexpr int kWidth = 480, kHeight = 270;
  TempDir scratch;
  // The script `make screenshots` takes the advertisement's picture with (its "# args:" are
  // the scene): the interstitial loads in half a second, and its countdown is five.
  const std::filesystem::path script =
      std::filesystem::path(GUMBRAWL_SOURCE_DIR) / "scripts" / "screenshots" / "ad.txt";
  ASSERT_TRUE(std::filesystem::is_regular_file(script)) << script;
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("ALSOFT_DRIVERS", "null", 0);
  const apptest::ExeResult result = apptest::RunExe(
      {"--scene", "MenuScene", "--script", script.string(), "--width", std::to_string(kWidth), "--height",
       std::to_string(kHeight), "--screenshot", "shot.png", "--data-dir", "data", "--dump-state", "state.json"},
      scratch);
  if (result.exitCode == 1 && result.err.find("(try --headless)") != std::string::npos) {
    GTEST_SKIP() << "no window or OpenGL ES 3 context can be made here: " << result.err;
  }
  ASSERT_EQ(result.exitCode, 0) << result.err;

  const auto dump = nlohmann::json::parse(apptest::ReadFile(scratch / "state.json"));
  const auto& screen = dump["adScreen"];
  ASSERT_EQ(screen["showing"], true) << dump.dump(2);
  EXPECT_EQ(screen["held"], true) << "the game's frames wait under it";
  EXPECT_EQ(screen["format"], "Interstitial");
  EXPECT_EQ(screen["closeAvailable"], false) << "nobody closed it, and it does not close itself";
  EXPECT_EQ(dump["frame"], 60) << "no game frame ran after the one that showed it";

  int width = 0, height = 0, channels = 0;
  unsigned char* data = stbi_load((scratch / "shot.png").c_str(), &width, &height, &channels, 4);
  ASSERT_TRUE(data);
  const std::vector<unsigned char> rgba(data, data + static_cast<std::size_t>(width) * height * 4);
  stbi_image_free(data);
  ASSERT_EQ(width, kWidth);
  ASSERT_EQ(height, kHeight);
  const auto at = [&](int x, int yFromTop) {
    const std::size_t i = (static_cast<std::size_t>(yFromTop) * kWidth + x) * 4;
    return Color32{rgba[i], rgba[i + 1], rgba[i + 2], 255};
  };
  const auto near = [](Color32 a, Color32 b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
  };

  // What the overlay draws for that screen, to know where its parts are.
  platform::AdOverlay overlay;
  platform::SimulatedAdScreen shown;
  shown.showing = true;
  shown.format = platform::AdFormat::Interstitial;
  shown.unitId = screen["unitId"];
  shown.secondsLeft = screen["secondsLeft"];
  const platform::AdOverlay::Picture picture = overlay.Compose(shown, glm::vec2(kWidth, kHeight));
  ASSERT_FALSE(picture.closeButton);
  const Color32 background = Color32::FromFloat(picture.shapes.front().color);

  // The panel's margins, under the header, are the panel's and nothing of the menu's.
  int margin = 0, marginPanel = 0;
  for (int y = kHeight / 4; y < kHeight; ++y)
    for (int x : {0, 5, 10, kWidth - 11, kWidth - 6, kWidth - 1}) {
      ++margin;
      marginPanel += near(at(x, y), background, 3);
    }
  EXPECT_EQ(marginPanel, margin);

  // The title and the countdown are written where the overlay puts them.
  const auto glyphs = [&](const std::string& text) {
    for (const platform::AdOverlay::Label& l : picture.labels) {
      if (l.text != text) continue;
      int lit = 0;
      const int cy = kHeight - static_cast<int>(l.centre.y);
      for (int y = cy - 4; y <= cy + 4; ++y)
        for (int x = static_cast<int>(l.centre.x) - 50; x <= static_cast<int>(l.centre.x) + 50; ++x) {
          const Color32 c = at(x, y);
          lit += c.r > 200 && c.g > 200 && c.b > 200;
        }
      return lit;
    }
    ADD_FAILURE() << "the overlay has no label '" << text << "'";
    return 0;
  };
  EXPECT_GT(glyphs("Test Advertisement"), 40);
  EXPECT_GT(glyphs("Close in 4"), 20) << "one of its five seconds watched";
}

}  // namespace
