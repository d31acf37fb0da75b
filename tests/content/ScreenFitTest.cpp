#include <gtest/gtest.h>

#include "scenes/ScreenFit.h"

namespace {

// The canvas scale of each screen shape the game is laid out for: the reference screen blended
// halfway, never letting the layout fall under 1200 × 720 units (760 × 1200 on a portrait
// screen, whose screens stack what a landscape row holds).
TEST(ScreenFit, NoScreenShapeLaysOutSmallerThanTheLeastRoomTheScreensNeed) {
  const NALVEX::Gumbrawl::ScreenFit fit;
  struct Case {
    glm::vec2 pixels;
    float scale;
  };
  const Case cases[] = {
      {{1280.f, 720.f}, 1.f},            // the reference itself
      {{2560.f, 1440.f}, 2.f},           // the same shape, twice the pixels
      {{2560.f, 1080.f}, 1.5f},          // ultra-wide: height-bound, 1707 × 720 units
      {{2340.f, 1080.f}, 1.5f},          // a tall phone: 1560 × 720
      {{1024.f, 768.f}, 1024.f / 1200.f},  // a tablet: width-bound, 1200 × 900
      {{720.f, 1280.f}, 720.f / 760.f},  // portrait: width-bound, 760 × 1351
      {{1080.f, 2340.f}, 1080.f / 760.f},  // a tall phone upright: 760 × 1647
      {{800.f, 800.f}, 800.f / 1200.f},  // square counts as landscape
  };
  for (const Case& c : cases) {
    const float s = fit.ScaleFor(c.pixels);
    EXPECT_NEAR(s, c.scale, 1e-4f) << c.pixels.x << "x" << c.pixels.y;
    const glm::vec2 least = c.pixels.y > c.pixels.x ? fit.portraitLayout : fit.minimumLayout;
    EXPECT_GE(c.pixels.x / s, least.x - 0.01f);
    EXPECT_GE(c.pixels.y / s, least.y - 0.01f);
  }
}

}  // namespace
