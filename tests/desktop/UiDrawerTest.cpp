#include <algorithm>
#include <string>
#include <vector>

#include "DesktopRenderFixture.h"
#include "platform/backends/desktop/TextCache.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/OpacityGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

namespace {

using platform::Color32;

constexpr Color32 kBlack{0, 0, 0, 255};

bool Bright(Color32 c) { return c.r > 128 && c.g > 128 && c.b > 128; }
bool Dark(Color32 c) { return c.r < 16 && c.g < 16 && c.b < 16; }

// A screen canvas whose reference resolution is half the drawable: one layout unit covers
// two pixels. No camera, so the picture is cleared black.
class UiDrawerTest : public DesktopRenderFixture {
 protected:
  static constexpr glm::vec2 kReference{160.f, 90.f};

  void SetUp() override {
    DesktopRenderFixture::SetUp();
    if (IsSkipped()) return;
    canvas = &scene->CreateObject("Canvas");
    auto& c = canvas->AddComponent<platform::Canvas>();
    c.referenceResolution = kReference;
  }

  // A rectangle anchored at the canvas's bottom-left: `min` and `size` in layout units.
  platform::SceneObject& Rect(std::string name, glm::vec2 min, glm::vec2 size, platform::SceneObject* parent = nullptr) {
    platform::SceneObject& o = scene->CreateObject(std::move(name), &(parent ? parent : canvas)->GetTransform());
    auto& r = o.AddComponent<platform::UiRect>();
    r.SetAnchors({0.f, 0.f}, {0.f, 0.f});
    r.SetPivot({0.f, 0.f});
    r.SetSizeDelta(size);
    r.SetAnchoredPosition(min);
    return o;
  }
  platform::Image& Picture(std::string name, glm::vec2 min, glm::vec2 size, platform::Color color,
                           platform::SceneObject* parent = nullptr) {
    auto& image = Rect(std::move(name), min, size, parent).AddComponent<platform::Image>();
    image.color = color;
    return image;
  }
  // The picture's pixel at layout point `p` (units from the bottom-left).
  Color32 AtUnits(glm::vec2 p) const { return At(static_cast<int>(p.x * 2.f), kPixels.y - 1 - static_cast<int>(p.y * 2.f)); }

  platform::SceneObject* canvas = nullptr;
};

TEST_F(UiDrawerTest, ImagesScaleWithTheScreenAndLaterSiblingsDrawOnTop) {
  Picture("Back", {10.f, 10.f}, {40.f, 40.f}, {1.f, 0.f, 0.f, 1.f});
  Picture("Front", {30.f, 30.f}, {40.f, 40.f}, {0.f, 1.f, 0.f, 1.f});
  Render();
  EXPECT_TRUE(Near(AtUnits({15.f, 15.f}), {255, 0, 0, 255})) << AtUnits({15.f, 15.f});
  EXPECT_TRUE(Near(AtUnits({40.f, 40.f}), {0, 255, 0, 255})) << "the overlap shows the later sibling";
  EXPECT_TRUE(Near(AtUnits({65.f, 65.f}), {0, 255, 0, 255}));
  EXPECT_TRUE(Near(AtUnits({75.f, 75.f}), kBlack)) << "a 40-unit square ends at 70 units (140 px)";
  // 40 units on a canvas of half the drawable's size: 80 pixels a side.
  EXPECT_EQ(Count(0, 0, kPixels.x, kPixels.y, [](Color32 c) { return c.r > 128; }), 80 * 80 - 40 * 40);
}

TEST_F(UiDrawerTest, OpacityGroupsAndButtonTintsReachThePicture) {
  platform::SceneObject& group = Rect("Group", {0.f, 0.f}, kReference);
  group.AddComponent<platform::OpacityGroup>().SetAlpha(0.5f);
  Picture("Faded", {10.f, 10.f}, {20.f, 20.f}, {1.f, 1.f, 1.f, 1.f}, &group);
  platform::Image& face = Picture("Button", {50.f, 10.f}, {20.f, 20.f}, {1.f, 1.f, 1.f, 1.f});
  auto& button = face.Object().AddComponent<platform::Button>();
  button.normalColor = {1.f, 0.f, 0.f, 1.f};
  Render(2);
  EXPECT_TRUE(Near(AtUnits({20.f, 20.f}), {128, 128, 128, 255})) << AtUnits({20.f, 20.f});
  EXPECT_TRUE(Near(AtUnits({60.f, 20.f}), {255, 0, 0, 255})) << "normal tint: " << AtUnits({60.f, 20.f});
  button.interactable = false;  // the disabled tint, half see-through grey
  Render(2);
  EXPECT_TRUE(Near(AtUnits({60.f, 20.f}), {100, 100, 100, 255}, 4)) << "disabled tint: " << AtUnits({60.f, 20.f});
}

TEST_F(UiDrawerTest, TextShowsInsideItsRectangleWhereItsAlignmentPutsIt) {
  struct Case {
    platform::Alignment alignment;
    const char* name;
    bool left, top;
  };
  const Case cases[] = {
      {platform::Alignment::UpperLeft, "upper left", true, true},
      {platform::Alignment::LowerRight, "lower right", false, false},
  };
  // A 100 × 40-unit box at (20, 20): pixels 40..240 across, 40..120 up from the bottom.
  auto& label = Rect("Label", {20.f, 20.f}, {100.f, 40.f}).AddComponent<platform::Text>();
  label.SetText("Wave 1");
  label.fontSize = 12.f;
  label.color = {1.f, 1.f, 1.f, 1.f};
  for (const Case& c : cases) {
    label.alignment = c.alignment;
    Render();
    const int x0 = 40, x1 = 240, y0 = kPixels.y - 120, y1 = kPixels.y - 40;
    const int inside = Count(x0, y0, x1, y1, Bright);
    EXPECT_GT(inside, 60) << c.name << ": glyph pixels inside the label's box";
    EXPECT_EQ(Count(0, 0, kPixels.x, kPixels.y, Bright), inside) << c.name << ": none outside it";
    const int xm = (x0 + x1) / 2, ym = (y0 + y1) / 2;
    const int leftHalf = Count(x0, y0, xm, y1, Bright), topHalf = Count(x0, y0, x1, ym, Bright);
    EXPECT_EQ(leftHalf > inside / 2, c.left) << c.name << ": " << leftHalf << " of " << inside << " on the left";
    EXPECT_EQ(topHalf > inside / 2, c.top) << c.name << ": " << topHalf << " of " << inside << " on top";
  }
}

TEST_F(UiDrawerTest, TextIsRasterisedOncePerStringAndSize) {
  auto& label = Rect("Label", {10.f, 10.f}, {100.f, 30.f}).AddComponent<platform::Text>();
  label.SetText("Coins: 100");
  Render();
  const std::uint64_t first = renderer->Text().Rasterized();
  Render();
  EXPECT_EQ(renderer->Text().Rasterized(), first) << "an unchanged label reuses its texture";
  label.color = {1.f, 0.f, 0.f, 0.5f};
  Render();
  EXPECT_EQ(renderer->Text().Rasterized(), first) << "colour and fades tint the same texture";
  label.SetText("Coins: 600");
  Render();
  EXPECT_EQ(renderer->Text().Rasterized(), first + 1);
  EXPECT_EQ(renderer->LastFrame().textBlocks, 1);
}

TEST_F(UiDrawerTest, ClippingRectanglesHideTheirContentOutsideThem) {
  // A scroll view's viewport: 40 × 20 units at (20, 20) with content twice its size.
  platform::SceneObject& viewport = Rect("Viewport", {20.f, 20.f}, {40.f, 20.f});
  viewport.GetComponent<platform::UiRect>()->clipsChildren = true;
  Picture("Content", {-20.f, -20.f}, {80.f, 60.f}, {1.f, 1.f, 0.f, 1.f}, &viewport);
  Render();
  EXPECT_TRUE(Near(AtUnits({30.f, 30.f}), {255, 255, 0, 255})) << AtUnits({30.f, 30.f});
  EXPECT_TRUE(Near(AtUnits({10.f, 10.f}), kBlack)) << "content past the viewport is cut";
  EXPECT_EQ(Count(0, 0, kPixels.x, kPixels.y, [](Color32 c) { return c.r > 128; }), 80 * 40);
}

// A scroll view inside a scroll view (a tile row in a scrolling page): the content shows only
// where both viewports are, and a sibling outside every clipping rectangle is never cut.
TEST_F(UiDrawerTest, NestedClippingRectanglesShowOnlyWhereTheyAllOverlap) {
  struct Case {
    const char* name;
    glm::vec2 innerMin, innerSize;  // relative to the outer viewport at (20, 20), 80 × 40
    int pixels;                     // yellow pixels expected (one unit is two pixels a side)
  };
  const Case cases[] = {
      {"inner inside outer", {10.f, 10.f}, {20.f, 10.f}, 40 * 20},
      {"inner overhangs the outer's top right", {60.f, 30.f}, {60.f, 40.f}, 40 * 20},
      {"inner wholly outside the outer", {90.f, 0.f}, {30.f, 30.f}, 0},
      {"inner covering the outer", {-10.f, -10.f}, {100.f, 60.f}, 160 * 80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::SceneObject& outer = Rect("Outer", {20.f, 20.f}, {80.f, 40.f});
    outer.GetComponent<platform::UiRect>()->clipsChildren = true;
    platform::SceneObject& inner = Rect("Inner", c.innerMin, c.innerSize, &outer);
    inner.GetComponent<platform::UiRect>()->clipsChildren = true;
    Picture("Content", {-100.f, -100.f}, {300.f, 300.f}, {1.f, 1.f, 0.f, 1.f}, &inner);
    platform::Image& free = Picture("Free", {130.f, 70.f}, {10.f, 10.f}, {0.f, 0.f, 1.f, 1.f});
    Render();
    EXPECT_EQ(Count(0, 0, kPixels.x, kPixels.y, [](Color32 p) { return p.r > 128 && p.g > 128; }), c.pixels);
    EXPECT_EQ(Count(0, 0, kPixels.x, kPixels.y, [](Color32 p) { return p.b > 128; }), 20 * 20);
    scene->Destroy(outer);
    scene->Destroy(free.Object());
  }
}

TEST_F(UiDrawerTest, SpritesComeFromTheTextureRegistryAndAMissingOneIsAPlainRectangle) {
  platform::TextureRegistry::Add(platform::Texture::Solid("ui/test-blue", 4, 4, {0, 0, 255, 255}));
  Picture("Known", {10.f, 10.f}, {20.f, 20.f}, {1.f, 1.f, 1.f, 1.f}).sprite = "ui/test-blue";
  Picture("Unknown", {50.f, 10.f}, {20.f, 20.f}, {1.f, 1.f, 1.f, 1.f}).sprite = "ui/no-such-sprite";
  platform::LogCapture log;
  Render();
  Render();
  EXPECT_TRUE(Near(AtUnits({20.f, 20.f}), {0, 0, 255, 255})) << AtUnits({20.f, 20.f});
  EXPECT_TRUE(Near(AtUnits({60.f, 20.f}), {255, 255, 255, 255})) << AtUnits({60.f, 20.f});
  int lines = 0;
  for (const std::string& line : log.Lines()) lines += line.find("ui/no-such-sprite") != std::string::npos;
  EXPECT_EQ(lines, 1) << "one log line, not one a frame";
  platform::TextureRegistry::Remove("ui/test-blue");
}

// An 8 × 8 sprite whose 2-pixel border is red around a blue centre: one layout unit is two
// pixels here, so each strip should cover 4 pixels however large the rectangle.
TEST_F(UiDrawerTest, SlicedImagesKeepTheirCornersWhateverTheirSize) {
  constexpr Color32 kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255};
  std::vector<Color32> texels(64, kBlue);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      if (x < 2 || x >= 6 || y < 2 || y >= 6) texels[static_cast<std::size_t>(y * 8 + x)] = kRed;
  platform::TextureRegistry::Add(platform::Texture::Create("ui/test-frame", 8, 8, texels, {2, 2, 2, 2}));
  struct Case {
    const char* name;
    glm::vec2 size;     // layout units (two pixels each)
    float borderScale;  // layout units a border pixel covers
    int across, down;   // red pixels along the middle row and the middle column
    glm::ivec2 centre;  // pixels between the strips
  };
  const Case cases[] = {
      {"small square", {20.f, 20.f}, 1.f, 8, 8, {32, 32}},
      {"wide and low", {70.f, 30.f}, 1.f, 8, 8, {132, 52}},
      {"border scaled up", {70.f, 30.f}, 2.f, 16, 16, {124, 44}},
      {"narrower than its two strips: they meet", {3.f, 30.f}, 1.f, 6, 60, {0, 0}},
  };
  const auto red = [](Color32 c) { return c.r > 128 && c.b < 128; };
  const auto blue = [](Color32 c) { return c.b > 128 && c.r < 128; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::Image& image = Picture("Frame", {10.f, 10.f}, c.size, {1.f, 1.f, 1.f, 1.f});
    image.sprite = "ui/test-frame";
    image.sliced = true;
    image.borderScale = c.borderScale;
    Render();
    // The rectangle in picture pixels, rows from the top.
    const int x0 = 20, x1 = 20 + static_cast<int>(c.size.x * 2.f);
    const int y1 = kPixels.y - 20, y0 = y1 - static_cast<int>(c.size.y * 2.f);
    const int midRow = (y0 + y1) / 2, midColumn = (x0 + x1) / 2;
    EXPECT_EQ(Count(x0, midRow, x1, midRow + 1, red), c.across);
    EXPECT_EQ(Count(midColumn, y0, midColumn + 1, y1, red), c.down);
    // The centre's outermost ring of pixels filters half into the border's texels.
    const int centre = Count(x0, y0, x1, y1, blue);
    EXPECT_LE(centre, c.centre.x * c.centre.y) << "the centre stretches both ways";
    EXPECT_GE(centre, std::max(c.centre.x - 2, 0) * std::max(c.centre.y - 2, 0)) << "the centre stretches both ways";
    EXPECT_EQ(Count(0, 0, kPixels.x, kPixels.y, [](Color32 p) { return p.r + p.b > 200; }), (x1 - x0) * (y1 - y0))
        << "nothing drawn outside the rectangle";
    scene->Destroy(image.Object());
  }
  platform::TextureRegistry::Remove("ui/test-frame");
}

// Linear filtering near a sprite's edge must not reach round to the opposite edge.
TEST_F(UiDrawerTest, SpritesDoNotBleedAcrossTheirEdges) {
  platform::TextureRegistry::Add(platform::Texture::Create("ui/test-halves", 2, 1, {{255, 0, 0, 255}, {0, 255, 0, 255}}));
  Picture("Halves", {10.f, 10.f}, {40.f, 20.f}, {1.f, 1.f, 1.f, 1.f}).sprite = "ui/test-halves";
  Render();
  const int row = kPixels.y - 40;
  EXPECT_TRUE(Near(At(20, row), {255, 0, 0, 255}, 2)) << "left edge: " << At(20, row);
  EXPECT_TRUE(Near(At(99, row), {0, 255, 0, 255}, 2)) << "right edge: " << At(99, row);
  platform::TextureRegistry::Remove("ui/test-halves");
}

TEST_F(UiDrawerTest, WorldSpaceLabelsShowWhereTheCameraSeesThem) {
  platform::SceneObject& cameraObject = scene->CreateObject("Camera");
  cameraObject.GetTransform().SetPosition({0.f, 0.f, -5.f});
  auto& camera = cameraObject.AddComponent<platform::Camera>();
  camera.clearColor = {0.f, 0.f, 0.f, 1.f};
  // A damage number: a world canvas 1 unit in front of the origin, scaled to world size.
  platform::SceneObject& popUp = scene->CreateObject("PopUp");
  popUp.AddComponent<platform::Canvas>().mode = platform::CanvasMode::WorldSpace;
  popUp.GetTransform().SetLocalScale(glm::vec3(0.01f));
  platform::SceneObject& number = scene->CreateObject("Number", &popUp.GetTransform());
  auto& r = number.AddComponent<platform::UiRect>();
  r.SetSizeDelta({200.f, 100.f});
  auto& text = number.AddComponent<platform::Text>();
  text.SetText("12");
  text.fontSize = 80.f;
  text.alignment = platform::Alignment::MiddleCenter;
  text.color = {1.f, 1.f, 1.f, 1.f};
  Render();
  const int cx = kPixels.x / 2, cy = kPixels.y / 2;
  EXPECT_GT(Count(cx - 20, cy - 20, cx + 20, cy + 20, Bright), 40) << "the label sits at the screen's middle";
  EXPECT_EQ(Count(0, 0, 40, kPixels.y, Bright), 0);
  // Behind the camera it is not drawn at all.
  popUp.GetTransform().SetPosition({0.f, 0.f, -10.f});
  Render();
  EXPECT_EQ(Count(0, 0, kPixels.x, kPixels.y, Bright), 0);
  EXPECT_TRUE(Dark(At(cx, cy)));
}

}  // namespace
