#include "UiFixture.h"
#include "platform/ui/PortraitPlacement.h"

using namespace platform;

namespace {

using PortraitPlacementTest = UiFixture;

// A button that sits at the right edge in landscape and at the bottom in portrait follows the
// screen as it turns, both ways, and an object made while the screen is upright still gets its
// own placement back when it turns flat.
TEST_F(PortraitPlacementTest, AnObjectSwapsPlacesAsTheScreenTurnsAndKeepsItsOwnForLandscape) {
  Canvas& canvas = *canvasObject->GetComponent<Canvas>();
  canvas.scaleMode = CanvasScaleMode::ConstantPixelSize;  // layout units stay pixels as it turns
  canvas.scaleFactor = 1.f;
  struct Case {
    const char* what;
    glm::vec2 screen;
    Rect2D want;  // pixels, from the bottom-left
  };
  const Case cases[] = {
      {"landscape", {800, 600}, {{680, 280}, {780, 320}}},
      {"portrait", {600, 800}, {{250, 20}, {350, 60}}},
      {"square counts as landscape", {700, 700}, {{580, 330}, {680, 370}}},
      {"portrait again", {600, 800}, {{250, 20}, {350, 60}}},
      {"landscape again", {800, 600}, {{680, 280}, {780, 320}}},
  };
  for (const bool madeUpright : {false, true}) {
    canvas.screenSize = madeUpright ? glm::vec2(600, 800) : glm::vec2(800, 600);
    UiRect& r = MakeRect(madeUpright ? "MadeUpright" : "MadeFlat", {100, 40}, {-20, 0}, nullptr, {1.f, 0.5f}, {1.f, 0.5f});
    r.Object().AddComponent<PortraitPlacement>().portrait = {.anchorMin = {0.5f, 0.f}, .anchorMax = {0.5f, 0.f},
                                                             .pivot = {0.5f, 0.f}, .position = {0.f, 20.f},
                                                             .sizeDelta = {100.f, 40.f}};
    for (const Case& c : cases) {
      canvas.screenSize = c.screen;
      Frames(1);
      const std::optional<Rect2D> got = r.ScreenRect();
      ASSERT_TRUE(got) << c.what;
      EXPECT_NEAR(got->min.x, c.want.min.x, 1e-3f) << c.what << (madeUpright ? ", made upright" : "");
      EXPECT_NEAR(got->min.y, c.want.min.y, 1e-3f) << c.what << (madeUpright ? ", made upright" : "");
      EXPECT_NEAR(got->max.x, c.want.max.x, 1e-3f) << c.what << (madeUpright ? ", made upright" : "");
      EXPECT_NEAR(got->max.y, c.want.max.y, 1e-3f) << c.what << (madeUpright ? ", made upright" : "");
    }
    r.Object().SetActive(false);
  }
}

// The turn is seen once, while the object is away: coming back, it still takes the placement of
// the screen as it stands, and the next turn moves it again.
TEST_F(PortraitPlacementTest, AnObjectAwayWhileTheScreenTurnsTakesItsPlaceOnComingBack) {
  Canvas& canvas = *canvasObject->GetComponent<Canvas>();
  canvas.scaleMode = CanvasScaleMode::ConstantPixelSize;
  UiRect& r = MakeRect("Away", {100, 40}, {-20, 0}, nullptr, {1.f, 0.5f}, {1.f, 0.5f});
  r.Object().AddComponent<PortraitPlacement>().portrait = {.anchorMin = {0.5f, 0.f}, .anchorMax = {0.5f, 0.f},
                                                           .pivot = {0.5f, 0.f}, .position = {0.f, 20.f},
                                                           .sizeDelta = {100.f, 40.f}};
  Frames(1);
  r.Object().SetActive(false);
  canvas.screenSize = {600, 800};
  Frames(2);
  r.Object().SetActive(true);
  Frames(1);
  ASSERT_TRUE(r.ScreenRect());
  EXPECT_NEAR(r.ScreenRect()->min.x, 250.f, 1e-3f);
  EXPECT_NEAR(r.ScreenRect()->min.y, 20.f, 1e-3f);
  canvas.screenSize = {800, 600};
  Frames(1);
  EXPECT_NEAR(r.ScreenRect()->min.x, 680.f, 1e-3f);
  EXPECT_NEAR(r.ScreenRect()->min.y, 280.f, 1e-3f);
}

}  // namespace
