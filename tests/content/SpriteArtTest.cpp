/*
 * Checks the anti-aliased drawing of PixelCanvas and the sprites that SpriteArt registers. The
 * canvas tests draw shapes of known area and compare them with the summed alpha, then pin the
 * exact result of blending single pixels. The sprite tests register the art first, look textures
 * up by name and scan their pixels for graded edges and for uniform stretch zones.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "art/PixelCanvas.h"
#include "art/SpriteArt.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureRegistry.h"

namespace {

using NALVEX::Gumbrawl::PixelCanvas;
using NALVEX::Gumbrawl::SpriteArt;
using platform::Color32;

// Opaque white makes a pixel's alpha a direct reading of its coverage, and any darkening of the
// colour at an edge shows up as a channel below 255.
constexpr Color32 kWhite{255, 255, 255, 255};

// Coverage summed over the surface: an anti-aliased shape's alpha adds up to its true area,
// where a hard-edged one is off by up to half its perimeter.
double AlphaArea(const PixelCanvas& c) {
  // A half covered pixel has an alpha near 128 and adds about 0.5 to the sum.
  double sum = 0.0;
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x) sum += c.Get(x, y).a / 255.0;
  return sum;
}

TEST(PixelCanvasTest, EdgesCarryTheShareOfEachPixelTheShapeCovers) {
  struct Case {
    const char* name;
    void (*draw)(PixelCanvas&);
    double area;
  };
  // The expected areas come from geometry. The rounded rectangle is 34 by 26 = 884, less (4 - pi)
  // * 81, about 69.5, for its four corners. The triangle is half the cross product of two sides:
  // (35.5 * 33 - 9 * 6) / 2 = 558.75.
  const Case cases[] = {
      {"disc", [](PixelCanvas& c) { c.Disc({20.3f, 19.6f}, 13.4f, kWhite); }, std::numbers::pi * 13.4 * 13.4},
      {"ring", [](PixelCanvas& c) { c.Ring({20.f, 20.f}, 8.f, 15.f, kWhite); }, std::numbers::pi * (15.0 * 15.0 - 8.0 * 8.0)},
      {"rounded rect", [](PixelCanvas& c) { c.RoundedRect({3.f, 5.f}, {37.f, 31.f}, 9.f, kWhite); },
       34.0 * 26.0 - (4.0 - std::numbers::pi) * 81.0},
      {"slanted triangle", [](PixelCanvas& c) { c.Triangle({2.f, 3.f}, {37.5f, 9.f}, {11.f, 36.f}, kWhite); },
       0.5 * std::abs((37.5 - 2.0) * (36.0 - 3.0) - (11.0 - 2.0) * (9.0 - 3.0))},
      {"concave polygon (an L)", [](PixelCanvas& c) {
         // Edges through pixel centres: every pixel along them is half covered.
         const glm::vec2 l[] = {{4.5f, 4.5f}, {30.5f, 4.5f}, {30.5f, 12.5f}, {12.5f, 12.5f}, {12.5f, 34.5f}, {4.5f, 34.5f}};
         // The L is a 26 by 8 bar plus an 8 by 22 leg, 208 + 176 = 384 pixels, so the 1% tolerance
         // below allows an error of 3.84.
         c.Polygon(l, kWhite);
       }, 26.0 * 8.0 + 8.0 * 22.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PixelCanvas canvas(40, 40);
    c.draw(canvas);
    EXPECT_NEAR(AlphaArea(canvas), c.area, c.area * 0.01);
    int partial = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x) {
        const Color32 p = canvas.Get(x, y);
        partial += p.a > 0 && p.a < 255;
        if (p.a > 0) {
          EXPECT_TRUE(p.r == 255 && p.g == 255 && p.b == 255) << "an edge keeps its colour, only alpha falls";
        }
      }
    EXPECT_GT(partial, 10) << "the border is graded, not cut";
  }
}

TEST(PixelCanvasTest, AnEdgeOverAnotherColourMixesAndAFullyCoveredPixelIsReplaced) {
  PixelCanvas c(8, 8, {0, 0, 255, 255});
  // A quarter of red over blue: 255 * 0.25 = 63.75 rounds to 64, and 255 * 0.75 = 191.25 rounds to
  // 191. The opaque ground keeps the alpha at 255.
  c.Blend(1, 1, {255, 0, 0, 255}, 0.25f);
  EXPECT_EQ(c.Get(1, 1), (Color32{64, 0, 191, 255}));
  // At full coverage the colour's own alpha is stored as it is; nothing of the blue shows through.
  c.Blend(2, 2, {255, 0, 0, 128}, 1.f);
  EXPECT_EQ(c.Get(2, 2), (Color32{255, 0, 0, 128})) << "full coverage paints as Rect does";
  PixelCanvas clear(8, 8);
  // Over a clear pixel coverage scales the alpha, 200 * 0.5 = 100, and red stays at 255 instead of
  // mixing with the clear pixel's black.
  clear.Blend(3, 3, {255, 0, 0, 200}, 0.5f);
  EXPECT_EQ(clear.Get(3, 3), (Color32{255, 0, 0, 100})) << "half over clear: the colour at half alpha, not darker";
}

// Registers the sprites before each test, so that a lookup by name can find them.
class SpriteArtTest : public ::testing::Test {
 protected:
  void SetUp() override { SpriteArt::RegisterAll({}); }
  static std::shared_ptr<const platform::Texture> Sprite(const char* name) {
    auto t = platform::TextureRegistry::Find(name);
    // A fatal ASSERT cannot be used in a function that returns a value. A missing sprite is
    // therefore recorded here and returned as null, and callers skip it and go on with the others.
    EXPECT_TRUE(t) << name;
    return t;
  }
};

TEST_F(SpriteArtTest, RoundShapesHaveSoftEdges) {
  // Sprites drawn opaque, so any partial alpha is an edge's.
  for (const char* name : {SpriteArt::kCoin, SpriteArt::kIndicator, SpriteArt::kMatchWin, SpriteArt::kPanel,
                           SpriteArt::kWarning, SpriteArt::kTick, SpriteArt::kFighter}) {
    SCOPED_TRACE(name);
    const auto t = Sprite(name);
    if (!t) continue;
    int partial = 0, opaque = 0;
    for (const Color32 p : t->Pixels()) {
      // Alpha of 230 and more counts as opaque, so a nearly full pixel is not taken for a soft
      // edge.
      partial += p.a > 0 && p.a < 230;
      opaque += p.a >= 230;
    }
    EXPECT_GT(opaque, 0);
    // The bound grows with the sprite: a 64 pixel wide one would need at least 65 graded pixels.
    EXPECT_GT(partial, t->Width()) << "edge pixels with partial coverage";
  }
}

// Where a sliced image stretches a sprite, the sprite must be the same all along the stretch:
// a border narrower than the corner's curve would smear the curve along the edge.
TEST_F(SpriteArtTest, SlicedSpritesAreUniformWhereTheyStretch) {
  struct Case {
    const char* name;
    platform::Texture::Border border;
  };
  const Case cases[] = {{SpriteArt::kPanel, {24, 24, 24, 24}},
                        {SpriteArt::kButton, {24, 28, 24, 24}},
                        {SpriteArt::kCellFace, {8, 8, 8, 8}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto t = Sprite(c.name);
    if (!t) continue;
    const platform::Texture::Border& b = t->SpriteBorder();
    EXPECT_EQ(b, c.border);
    // The stretched span is half open, from x0 up to but not including x1. Rows count from the
    // bottom, which is why y0 comes from the bottom border.
    const int x0 = b.left, x1 = t->Width() - b.right, y0 = b.bottom, y1 = t->Height() - b.top;
    // The middle must not be empty, or the pixel checks would have nothing to compare.
    ASSERT_LT(x0, x1);
    ASSERT_LT(y0, y1);
    for (int y = 0; y < t->Height(); ++y)
      for (int x = 0; x < t->Width(); ++x) {
        // Compare with the first pixel of the stretched span it belongs to.
        const bool stretchX = x >= x0 && x < x1, stretchY = y >= y0 && y < y1;
        // Corner pixels lie in neither span and go unchecked, edges are checked along one axis,
        // and the centre along both, which forces it to a single colour.
        if (stretchX) {
          EXPECT_EQ(t->Pixel(x, y), t->Pixel(x0, y)) << "column " << x << " row " << y;
        }
        if (stretchY) {
          EXPECT_EQ(t->Pixel(x, y), t->Pixel(x, y0)) << "column " << x << " row " << y;
        }
      }
  }
}

}  // namespace
