#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/backends/desktop/TextCache.h"
#include "platform/backends/desktop/UiDrawer.h"
#include "platform/ui/Text.h"

namespace {

using platform::Rect2D;

// The interface text size grows a label's glyphs, as far as its lines stay as many as at the
// size it was built with (one pixel per layout unit here).
class LabelBlockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    text = platform::TextCache::Create({}, error);
    ASSERT_TRUE(text) << error;
  }
  void TearDown() override { platform::Text::SetSizeScale(1.f); }

  glm::vec2 BlockSize(const std::string& s, float width, float scale) {
    platform::Text label;
    label.SetText(s);
    label.fontSize = 20.f;
    label.alignment = platform::Alignment::MiddleCenter;
    platform::Text::SetSizeScale(scale);
    const std::optional<Rect2D> block = platform::UiDrawer::LabelBlock(label, {{0.f, 0.f}, {width, 60.f}}, 1.f, *text);
    return block ? block->Size() : glm::vec2(0.f);
  }
  std::unique_ptr<platform::TextCache> text;
};

TEST_F(LabelBlockTest, LabelsGrowWithTheTextSizeWhileTheirLinesStayAsMany) {
  struct Case {
    const char* what;
    const char* text;
    float width;         // the label's rectangle, units
    float grownAtLeast;  // of the built height at 150 %
    float grownAtMost;
  };
  const Case cases[] = {
      {"a short word with room", "PLAY", 300.f, 1.4f, 1.6f},
      {"two lines that stay two", "GO ON\nAND ON", 300.f, 1.4f, 1.6f},
      // A line that only just fits at the built size would break at 150 %: it grows only a little.
      {"a line that just fits", "KNOCKOUTS TODAY", 0.f, 1.f, 1.25f},
  };
  for (const Case& c : cases) {
    const float width = c.width > 0.f ? c.width : BlockSize(c.text, 1000.f, 1.f).x + 4.f;
    const glm::vec2 built = BlockSize(c.text, width, 1.f);
    const glm::vec2 grown = BlockSize(c.text, width, 1.5f);
    ASSERT_GT(built.y, 0.f) << c.what;
    EXPECT_GE(grown.y, built.y * c.grownAtLeast) << c.what;
    EXPECT_LE(grown.y, built.y * c.grownAtMost) << c.what;
    EXPECT_LE(grown.x, width + 1.f) << c.what << ": within its rectangle's width";
  }
}

}  // namespace
