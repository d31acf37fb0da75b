/*
 * Draws a plain game screen with the ad overlay on top, then reads pixels back to check that what
 * the overlay says it shows is what reaches the screen. A simulated ad service is installed
 * globally and moved through load, show and close by explicit time steps, so no test waits on a
 * real clock. Each check renders first, then composes the overlay's picture again at the same size
 * and uses its rectangles, labels and colours to decide which pixels to count. The renderer
 * borrows the fixture's overlay, so it is attached in set-up and detached in tear-down.
 */
#include <memory>
#include <string>

#include "DesktopRenderFixture.h"
#include "platform/ads/Ads.h"
#include "platform/ads/SimulatedAdService.h"
#include "platform/backends/desktop/AdOverlay.h"
#include "platform/backends/desktop/SdlOs.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"

namespace {

using platform::AdFormat;
using platform::AdOverlay;
using platform::Color32;
using platform::Rect2D;

constexpr Color32 kGame{255, 0, 255, 255};  // the whole game screen: a magenta canvas image

// The game's frame (one canvas image over the whole screen) with the overlay drawn last, and
// an ad network advanced by hand.
class GlesAdOverlayTest : public DesktopRenderFixture {
 protected:
  void SetUp() override {
    DesktopRenderFixture::SetUp();
    // A skip in the base set-up does not end this function, and the lines below need the scene and
    // renderer.
    if (IsSkipped()) return;
    platform::SceneObject& canvas = scene->CreateObject("Canvas");
    canvas.AddComponent<platform::Canvas>().referenceResolution = glm::vec2(kPixels);
    platform::SceneObject& o = scene->CreateObject("Game", &canvas.GetTransform());
    o.AddComponent<platform::UiRect>().SetAnchors({0.f, 0.f}, {1.f, 1.f});
    o.AddComponent<platform::Image>().color = kGame.ToFloat();
    auto owned = std::make_unique<platform::SimulatedAdService>(
        platform::SimulatedAdService::Def{.loadSeconds = 0.0, .interstitialSeconds = 5.0, .rewardedSeconds = 15.0});
    // The plain pointer is taken before ownership moves into Ads, so the tests can still advance
    // the service. It must not be used once Ads lets go of the service.
    sim = owned.get();
    sim->Initialize("test-app");
    platform::Ads::Install(std::move(owned));
    renderer->SetOverlay(&overlay);
  }
  void TearDown() override {
    // The overlay is a member of this fixture, so the renderer must drop its pointer before the
    // fixture is destroyed. The renderer may be null here after a skipped set-up.
    if (renderer) renderer->SetOverlay(nullptr);
    platform::Ads::Install(nullptr);
    DesktopRenderFixture::TearDown();
  }

  void ShowFor(AdFormat format, double seconds) {
    sim->Load(1, format, "unit/test");
    // With a load time of zero, a step of no length is enough to finish loading, so Show finds an
    // ad ready and `seconds` counts viewing time alone.
    sim->Update(0.0);
    sim->Show(1);
    sim->Update(seconds);
  }
  // A rectangle of drawable pixels (origin bottom-left) as rows from the top, inset by `inset`.
  struct Box {
    int x0, y0, x1, y1;
  };
  // Flips y: in a view 180 high, a rectangle from y 40 to 60 becomes rows 120 to 140. The far
  // edges are exclusive, which is why a full match equals Area.
  static Box Rows(const Rect2D& r, int inset = 0) {
    return {static_cast<int>(r.min.x) + inset, kPixels.y - static_cast<int>(r.max.y) + inset,
            static_cast<int>(r.max.x) - inset, kPixels.y - static_cast<int>(r.min.y) - inset};
  }
  int CountNear(const Box& b, Color32 want, int tolerance = 3) const {
    return Count(b.x0, b.y0, b.x1, b.y1, [&](Color32 c) { return Near(c, want, tolerance); });
  }
  static int Area(const Box& b) { return (b.x1 - b.x0) * (b.y1 - b.y0); }
  // Pixels of a label's line that are not the colour `under` it: its glyphs.
  int Glyphs(const AdOverlay::Label& label, Color32 under) const {
    // The sample is 80 by 10 pixels around the label's centre, 800 in all, so long text is only
    // partly counted. The tolerance of 24 keeps faint edge blending from passing as letters.
    const Box b{static_cast<int>(label.centre.x) - 40, kPixels.y - static_cast<int>(label.centre.y) - 5,
                static_cast<int>(label.centre.x) + 40, kPixels.y - static_cast<int>(label.centre.y) + 5};
    return Area(b) - CountNear(b, under, 24);
  }
  // The result points into `p`, so the picture must outlive it.
  static const AdOverlay::Label* Find(const AdOverlay::Picture& p, const std::string& text) {
    for (const AdOverlay::Label& l : p.labels)
      if (l.text == text) return &l;
    return nullptr;
  }

  AdOverlay overlay;
  platform::SimulatedAdService* sim = nullptr;
};

TEST_F(GlesAdOverlayTest, TheAdvertisementCoversTheGameWithItsCountdownAndItsCloseOnceAvailable) {
  struct Case {
    const char* name;
    AdFormat format;
    double watched;
    const char* countdown;    // nullptr: none shown
    const char* closeLabel;  // nullptr: no close button
  };
  // Countdowns round up: 5 - 2.5 leaves 2.5 and reads 3, 15 - 2.5 leaves 12.5 and reads 13. A
  // rewarded ad can be closed early at the cost of the reward; an interstitial only at its end.
  const Case cases[] = {
      {"interstitial counting down", AdFormat::Interstitial, 2.5, "Close in 3", nullptr},
      {"interstitial at its end", AdFormat::Interstitial, 5.0, nullptr, "Close"},
      {"rewarded, early", AdFormat::Rewarded, 2.5, "Reward in 13", "Close (no reward)"},
      {"rewarded, earned", AdFormat::Rewarded, 15.0, "Reward earned", "Close"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShowFor(c.format, c.watched);
    Render();
    const AdOverlay::Picture picture = overlay.Compose(glm::vec2(kPixels));
    ASSERT_TRUE(picture.covering);
    // The first shape is the full panel, and the second is the header behind the title, so the
    // title's letters are measured against that one instead.
    const Color32 background = Color32::FromFloat(picture.shapes.front().color);

    EXPECT_EQ(CountNear({0, 0, kPixels.x, kPixels.y}, kGame, 40), 0) << "nothing of the game shows through";
    // The window's left and right margins are the panel's background, top header aside.
    EXPECT_EQ(CountNear({0, 40, 20, kPixels.y}, background), 20 * (kPixels.y - 40));
    EXPECT_EQ(CountNear({kPixels.x - 20, 40, kPixels.x, kPixels.y}, background), 20 * (kPixels.y - 40));

    const AdOverlay::Label* title = Find(picture, "Test Advertisement");
    ASSERT_TRUE(title);
    EXPECT_GT(Glyphs(*title, Color32::FromFloat(picture.shapes[1].color)), 40) << "the title's letters";
    ASSERT_EQ(Find(picture, c.format == AdFormat::Rewarded ? "Rewarded" : "Interstitial") != nullptr, true);
    if (c.countdown) {
      const AdOverlay::Label* countdown = Find(picture, c.countdown);
      ASSERT_TRUE(countdown) << c.countdown;
      EXPECT_GT(Glyphs(*countdown, background), 20) << "the countdown's letters";
    }

    ASSERT_EQ(picture.closeButton.has_value(), c.closeLabel != nullptr);
    if (c.closeLabel) {
      ASSERT_TRUE(Find(picture, c.closeLabel)) << c.closeLabel;
      Color32 face{};
      for (const AdOverlay::Shape& s : picture.shapes)
        if (s.rect == *picture.closeButton) face = Color32::FromFloat(s.color);
      // One pixel is trimmed from each side because the rectangle's edges may fall between pixels
      // and blend with the panel.
      const Box inside = Rows(*picture.closeButton, 1);
      const int faced = CountNear(inside, face);
      EXPECT_GT(faced, Area(inside) * 6 / 10) << "the button's face fills its rectangle";
      EXPECT_GT(Area(inside) - faced, 15) << "its label is written on it";
      // Just outside its rectangle on either side: the panel again.
      const Box left{inside.x0 - 6, inside.y0, inside.x0 - 2, inside.y1};
      const Box right{inside.x1 + 2, inside.y0, inside.x1 + 6, inside.y1};
      EXPECT_EQ(CountNear(left, background), Area(left));
      EXPECT_EQ(CountNear(right, background), Area(right));
    } else {
      // Where a close button would be, below the countdown: the bare panel.
      const Box below{kPixels.x / 4, kPixels.y - 40, kPixels.x * 3 / 4, kPixels.y - 16};
      EXPECT_EQ(CountNear(below, background), Area(below));
    }
    // Fifteen seconds outlasts either format, so the ad can be closed whatever was watched. Every
    // case reuses id 1 and needs the previous ad gone.
    sim->Update(15.0);
    ASSERT_TRUE(sim->CloseAd());
  }
  Render();
  EXPECT_EQ(CountNear({0, 0, kPixels.x, kPixels.y}, kGame), kPixels.x * kPixels.y) << "closed: the game again";
}

// A share on the desktop puts its text on the clipboard and says so over the game for a while.
TEST_F(GlesAdOverlayTest, AShareSaysOnScreenThatItIsOnTheClipboard) {
  platform::SdlOs os([this](std::string text) { overlay.Notify(std::move(text)); });
  platform::ShareContent share;
  share.text = "I won at Gumbrawl";
  os.Share(share);
  ASSERT_EQ(overlay.Notices(), std::vector<std::string>{platform::SdlOs::kCopied});
  Render();
  const AdOverlay::Picture picture = overlay.Compose(glm::vec2(kPixels));
  ASSERT_FALSE(picture.covering);
  ASSERT_EQ(picture.labels.size(), 1u);
  const glm::vec2 at = picture.labels[0].centre;
  EXPECT_GT(at.y, kPixels.y / 2.f) << "high on the screen, under the game's top read-outs";
  const Box line{static_cast<int>(at.x) - 30, kPixels.y - static_cast<int>(at.y) - 3, static_cast<int>(at.x) + 30,
                 kPixels.y - static_cast<int>(at.y) + 3};
  // The bare game has red 255 and fails the plate test, and its green of 0 fails the letter test,
  // so neither count can be met by the game showing through.
  const int plate = Count(line.x0, line.y0, line.x1, line.y1, [](Color32 c) { return c.r < 100 && c.g < 60; });
  const int glyphs = Count(line.x0, line.y0, line.x1, line.y1, [](Color32 c) { return c.g > 150; });
  EXPECT_GT(plate, Area(line) / 3) << "a dark plate over the game";
  EXPECT_GT(glyphs, 10) << "white letters on it";
  EXPECT_EQ(CountNear({0, kPixels.y / 2, kPixels.x, kPixels.y}, kGame), kPixels.x * kPixels.y / 2)
      << "the rest is the game";

  // Advancing by exactly the display time must already remove the notice.
  overlay.Advance(AdOverlay::kNoticeSeconds);
  Render();
  EXPECT_EQ(CountNear({0, 0, kPixels.x, kPixels.y}, kGame), kPixels.x * kPixels.y) << "gone after its time";
}

}  // namespace
