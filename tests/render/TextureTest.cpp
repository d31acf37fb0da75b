#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/Texture.h"

using namespace platform;

namespace {

// A deferred texture has its size and border at once and paints its pixels at the first read
// only; a painter giving the wrong count leaves it transparent, and what Create refuses it
// refuses at once.
TEST(TextureTest, DeferredTexturePaintsAtTheFirstReadOnly) {
  int painted = 0;
  const auto tex = Texture::Deferred("later", 2, 1, {1, 0, 0, 0}, [&] {
    ++painted;
    return std::vector<Color32>{{10, 20, 30, 255}, {40, 50, 60, 255}};
  });
  ASSERT_NE(tex, nullptr);
  EXPECT_EQ(tex->Width(), 2);
  EXPECT_EQ(tex->SpriteBorder().left, 1);
  EXPECT_EQ(painted, 0);
  EXPECT_EQ(tex->Pixel(1, 0).r, 40);
  EXPECT_EQ(tex->Pixels().size(), 2u);
  EXPECT_EQ(painted, 1);

  LogCapture log;
  const auto wrong = Texture::Deferred("wrong", 2, 2, {}, [] { return std::vector<Color32>(3); });
  ASSERT_NE(wrong, nullptr);
  EXPECT_EQ(wrong->Pixel(1, 1).a, 0);
  EXPECT_TRUE(log.Contains("3 pixels made, 4 expected"));

  struct Refused {
    const char* what;
    int width, height;
    Texture::Border border;
  };
  for (const Refused& r : {Refused{"no width", 0, 4, {}}, Refused{"too tall", 4, Texture::kMaxSize + 1, {}},
                           Refused{"border wider than the image", 4, 4, {3, 0, 2, 0}}})
    EXPECT_EQ(Texture::Deferred(r.what, r.width, r.height, r.border, [] { return std::vector<Color32>{}; }), nullptr)
        << r.what;
}

}  // namespace
