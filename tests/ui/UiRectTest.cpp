/*
 * Works out by hand where laid-out rectangles should land in screen pixels and compares that with
 * what ScreenRect returns. The tests build rectangles with the fixture's MakeRect, change layout
 * values, the canvas, the parent or the Transform, and ask again at once; frames run only where
 * layout passes are themselves under test. ExpectRect does the comparing and counts an empty
 * result as a failure.
 */
#include <cmath>

#include "UiFixture.h"

using namespace platform;

namespace {

using UiRectTest = UiFixture;

// The ASSERT leaves this helper, not the calling test, so an empty optional is not dereferenced
// below and a table's remaining cases still run.
void ExpectRect(const std::optional<Rect2D>& got, Rect2D want, const std::string& what) {
  ASSERT_TRUE(got.has_value()) << what;
  EXPECT_NEAR(got->min.x, want.min.x, 1e-3f) << what;
  EXPECT_NEAR(got->min.y, want.min.y, 1e-3f) << what;
  EXPECT_NEAR(got->max.x, want.max.x, 1e-3f) << what;
  EXPECT_NEAR(got->max.y, want.max.y, 1e-3f) << what;
}

TEST_F(UiRectTest, AnchorsPivotPositionAndScaleGiveTheScreenRectangle) {
  // A 400 × 200 panel in the middle of the screen: pixels (200, 200) to (600, 400).
  UiRect& panel = MakeRect("Panel", {400, 200});
  struct Case {
    const char* what;
    glm::vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    float scale;
    Rect2D want;
  };
  // sizeDelta is added to the size the anchors span, and position places the pivot. Inset case:
  // the anchors span 400 × 200, less 20 each way is 380 × 180, centred on (400, 300). Scaled case:
  // the pivot sits on the panel's corner (600, 200), and 50 × 25 doubled grows left and up from
  // there to (500, 250).
  const Case cases[] = {
      {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, 1, {{350, 275}, {450, 325}}},
      {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, 1, {{210, 220}, {310, 270}}},
      {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, 1, {{490, 340}, {590, 390}}},
      {"stretched with a 10 inset", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -20}, 1, {{210, 210}, {590, 390}}},
      {"top strip 40 high", {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 40}, 1, {{200, 360}, {600, 400}}},
      {"pivot at the corner", {.5f, .5f}, {.5f, .5f}, {0, 0}, {0, 0}, {100, 50}, 1, {{400, 300}, {500, 350}}},
      {"left half, shifted", {0, 0}, {.5f, 1}, {0, .5f}, {5, 0}, {0, 0}, 1, {{205, 200}, {405, 400}}},
      {"scaled about its pivot", {1, 0}, {1, 0}, {1, 0}, {0, 0}, {50, 25}, 2, {{500, 200}, {600, 250}}},
  };
  for (const Case& c : cases) {
    UiRect& r = MakeRect(c.what, {0, 0}, {0, 0}, &panel.Object());
    r.SetAnchors(c.anchorMin, c.anchorMax);
    r.SetPivot(c.pivot);
    r.SetSizeDelta(c.sizeDelta);
    r.SetAnchoredPosition(c.position);
    r.GetTransform().SetLocalScale({c.scale, c.scale, 1});
    ExpectRect(r.ScreenRect(), c.want, c.what);
    EXPECT_TRUE(r.ContainsScreenPoint(c.want.Center())) << c.what;
    // One pixel past the right edge, so the answer does not hang on whether the edge itself counts
    // as inside.
    EXPECT_FALSE(r.ContainsScreenPoint(c.want.max + glm::vec2(1, 0))) << c.what;
  }
}

TEST_F(UiRectTest, CanvasScaleFollowsTheScreen) {
  struct Case {
    glm::vec2 screen, reference;
    float match;
    CanvasScaleMode mode;
    float want;
  };
  // At 1600 × 600 the width ratio is 2 and the height ratio 1. Match 0 takes the width, 1 the
  // height, and .5 gives the geometric mean, about 1.414, not 1.5. ConstantPixelSize ignores both
  // ratios and uses the scaleFactor set below.
  const Case cases[] = {
      {{800, 600}, {800, 600}, 0, CanvasScaleMode::ScaleWithScreenSize, 1},
      {{1600, 1200}, {800, 600}, 0, CanvasScaleMode::ScaleWithScreenSize, 2},
      {{1600, 600}, {800, 600}, 0, CanvasScaleMode::ScaleWithScreenSize, 2},
      {{1600, 600}, {800, 600}, 1, CanvasScaleMode::ScaleWithScreenSize, 1},
      {{1600, 600}, {800, 600}, .5f, CanvasScaleMode::ScaleWithScreenSize, std::sqrt(2.f)},
      {{1600, 600}, {800, 600}, 0, CanvasScaleMode::ConstantPixelSize, 1.5f},
  };
  Canvas& canvas = *canvasObject->GetComponent<Canvas>();
  canvas.scaleFactor = 1.5f;
  UiRect& corner = MakeRect("Corner", {100, 50}, {10, 10}, nullptr, {0, 0}, {0, 0});
  for (const Case& c : cases) {
    canvas.screenSize = c.screen;
    canvas.referenceResolution = c.reference;
    canvas.matchWidthOrHeight = c.match;
    canvas.scaleMode = c.mode;
    EXPECT_NEAR(canvas.ScaleFactor(), c.want, 1e-5f) << c.screen.x << "x" << c.screen.y;
    const float s = c.want;
    ExpectRect(corner.ScreenRect(), {{10 * s, 10 * s}, {110 * s, 60 * s}}, "corner");
    // The canvas covers the whole screen in its own layout units.
    ExpectRect(canvasObject->GetComponent<UiRect>()->ScreenRect(), {{0, 0}, c.screen}, "canvas");
  }
}

TEST_F(UiRectTest, ScreenSizeComesFromInputUnlessTheCanvasSetsOne) {
  Canvas& canvas = *canvasObject->GetComponent<Canvas>();
  // A zero size makes the canvas ask Input at each call, so the second answer changes without a
  // frame.
  canvas.screenSize = {0, 0};
  EXPECT_EQ(canvas.ScreenSize(), glm::vec2(1280, 720));
  Input::SetScreenSize({1024, 768});
  EXPECT_EQ(canvas.ScreenSize(), glm::vec2(1024, 768));
}

TEST_F(UiRectTest, AnchoredOffsetsSurviveAParentResize) {
  UiRect& panel = MakeRect("Panel", {400, 200});
  UiRect& badge = MakeRect("Badge", {20, 20}, {-5, -5}, &panel.Object(), {1, 1}, {1, 1});
  ExpectRect(badge.ScreenRect(), {{575, 375}, {595, 395}}, "before");
  // The panel stays centred on (400, 300), so its top-right corner goes from (600, 400) to (700,
  // 450) and the badge's own corner to (695, 445).
  panel.SetSizeDelta({600, 300});
  ExpectRect(badge.ScreenRect(), {{675, 425}, {695, 445}}, "after: still 5 in from the corner");
  EXPECT_EQ(badge.AnchoredPosition(), glm::vec2(-5, -5));
}

TEST_F(UiRectTest, MovingTheTransformMovesTheRectangle) {
  UiRect& r = MakeRect("Coin", {10, 10}, {0, 0}, nullptr, {0, 0}, {0, 0});
  ExpectRect(r.ScreenRect(), {{0, 0}, {10, 10}}, "at the anchor");
  // What a tween does: move the Transform, not the layout values.
  r.GetTransform().SetPosition(r.GetTransform().Position() + glm::vec3(30, 40, 0));
  ExpectRect(r.ScreenRect(), {{30, 40}, {40, 50}}, "moved");
  // The anchor is at (0, 0), so the move reads back as the anchored position; a stale (0, 0) here
  // would let a layout pass pull the rectangle back.
  EXPECT_EQ(r.AnchoredPosition(), glm::vec2(30, 40));
  Frames(2);
  ExpectRect(r.ScreenRect(), {{30, 40}, {40, 50}}, "layout passes keep it there");
}

TEST_F(UiRectTest, ReparentingKeepsLayoutValuesAndCopiesKeepLayout) {
  // A toast made as a root, then put under the canvas keeping its local layout values.
  SceneObject& toast = scene->CreateObject("Toast");
  UiRect& r = toast.AddComponent<UiRect>();
  r.SetSizeDelta({200, 40});
  toast.GetTransform().SetParent(&canvasObject->GetTransform(), false);
  r.SetAnchors({.5f, 0}, {.5f, 0});
  r.SetPivot({.5f, 0});
  r.SetAnchoredPosition({0, 30});
  ExpectRect(r.ScreenRect(), {{300, 30}, {500, 70}}, "toast");

  SceneObject& panel = MakeRect("Panel", {400, 200}, {0, 100}).Object();  // bottom edge at 300
  toast.GetTransform().SetParent(&panel.GetTransform(), false);
  // The panel's bottom middle is (400, 300), and 30 above it the toast spans y 330 to 370.
  ExpectRect(r.ScreenRect(), {{300, 330}, {500, 370}}, "same layout values, new parent");

  SceneObject& copy = scene->Instantiate(toast, &canvasObject->GetTransform());
  ExpectRect(copy.GetComponent<UiRect>()->ScreenRect(), {{300, 30}, {500, 70}}, "copy");
}

// A world-space canvas and no canvas at all both give an empty optional, and the hit test then
// answers false.
TEST_F(UiRectTest, WorldSpaceAndMissingCanvasHaveNoScreenRectangle) {
  SceneObject& world = scene->CreateObject("PopUp");
  world.AddComponent<Canvas>().mode = CanvasMode::WorldSpace;
  UiRect& label = MakeRect("Label", {10, 10}, {0, 0}, &world);
  EXPECT_FALSE(label.ScreenRect().has_value());
  EXPECT_FALSE(label.ContainsScreenPoint({0, 0}));
  SceneObject& loose = scene->CreateObject("Loose");
  EXPECT_FALSE(loose.AddComponent<UiRect>().ScreenRect().has_value());
}

}  // namespace
