#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "platform/backends/desktop/AdOverlay.h"

// The test advertisement at the five screen shapes the game is laid out for: every shape and
// line of text stays on screen, and no two lines of text meet unless one sits on a shape the
// other is not on (a label on its button or badge). Text boxes are estimated from the string
// (0.6 of the pixel size a character).
namespace {

using platform::AdFormat;
using platform::AdOverlay;
using platform::Rect2D;
using platform::SimulatedAdScreen;

struct Shape {
  int width, height;
};

std::string Name(const Shape& s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

Rect2D TextBox(const AdOverlay::Label& l) {
  const glm::vec2 half{0.3f * l.pixelSize * static_cast<float>(l.text.size()) + l.padding,
                       0.6f * l.pixelSize + l.padding};
  return {l.centre - half, l.centre + half};
}

bool Meet(const Rect2D& a, const Rect2D& b) {
  return std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x) > 0.5f &&
         std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y) > 0.5f;
}

bool Inside(const Rect2D& r, glm::vec2 pixels) {
  return r.min.x >= -0.5f && r.min.y >= -0.5f && r.max.x <= pixels.x + 0.5f && r.max.y <= pixels.y + 0.5f;
}

class AdOverlayLayout : public ::testing::TestWithParam<Shape> {};

TEST_P(AdOverlayLayout, EveryStateOfTheAdvertisementFitsTheScreenWithoutCrowding) {
  const glm::vec2 pixels(static_cast<float>(GetParam().width), static_cast<float>(GetParam().height));
  struct State {
    const char* name;
    SimulatedAdScreen screen;
  };
  const State states[] = {
      {"an interstitial counting down", {true, 1, AdFormat::Interstitial, "ca-app-pub-test/interstitial", 3.0, false, false}},
      {"an interstitial that may close", {true, 1, AdFormat::Interstitial, "ca-app-pub-test/interstitial", 0.0, true, false}},
      {"a rewarded one before its reward", {true, 2, AdFormat::Rewarded, "ca-app-pub-test/rewarded", 4.0, true, false}},
      {"a rewarded one with its reward", {true, 2, AdFormat::Rewarded, "ca-app-pub-test/rewarded", 0.0, true, true}},
  };
  for (const State& state : states) {
    AdOverlay overlay;
    overlay.Notify("Copied to the clipboard");
    const AdOverlay::Picture p = overlay.Compose(state.screen, pixels);
    std::ostringstream problems;
    for (const AdOverlay::Shape& s : p.shapes)
      if (!Inside(s.rect, pixels))
        problems << "\n  shape off screen [" << s.rect.min.x << ", " << s.rect.min.y << " .. " << s.rect.max.x << ", "
                 << s.rect.max.y << "]";
    // The shapes a line sits on wholly, other than the backdrops that span the screen.
    const auto under = [&](const Rect2D& box) {
      std::vector<std::size_t> out;
      for (std::size_t i = 0; i < p.shapes.size(); ++i) {
        const Rect2D& r = p.shapes[i].rect;
        const bool backdrop = r.Width() >= pixels.x - 0.5f || r.Height() >= pixels.y - 0.5f;
        if (!backdrop && r.Contains(box.min) && r.Contains(box.max)) out.push_back(i);
      }
      return out;
    };
    for (std::size_t i = 0; i < p.labels.size(); ++i) {
      const Rect2D a = TextBox(p.labels[i]);
      if (!Inside(a, pixels)) problems << "\n  text off screen: " << p.labels[i].text;
      for (std::size_t j = i + 1; j < p.labels.size(); ++j)
        if (Meet(a, TextBox(p.labels[j])) && under(a) == under(TextBox(p.labels[j])))
          problems << "\n  \"" << p.labels[i].text << "\" meets \"" << p.labels[j].text << "\"";
    }
    if (p.closeButton && !Inside(*p.closeButton, pixels)) problems << "\n  the close button is off screen";
    EXPECT_TRUE(problems.str().empty()) << state.name << " at " << Name(GetParam()) << ":" << problems.str();
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, AdOverlayLayout,
                         ::testing::Values(Shape{1280, 720}, Shape{2340, 1080}, Shape{1024, 768}, Shape{2560, 1080},
                                           Shape{720, 1280}),
                         [](const ::testing::TestParamInfo<Shape>& info) { return Name(info.param); });

}  // namespace
