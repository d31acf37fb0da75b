#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ads/AdsFixture.h"
#include "platform/backends/desktop/AdOverlay.h"
#include "platform/backends/desktop/DesktopInput.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"

namespace {

using platform::AdFormat;
using platform::AdOverlay;
using platform::DesktopInput;
using platform::Input;
using platform::Key;

constexpr glm::vec2 kPixels{1280.f, 720.f};

// A high-DPI window (640 × 360 points on 1280 × 720 pixels) whose whole screen is a game
// button, with the desktop's overlay over it and an ad network the player must close.
class AdOverlayInputTest : public AdsFixture {
 public:  // the cases' actions reach in
  void SetUp() override {
    AdsFixture::SetUp();
    Install({.loadSeconds = 0.0, .interstitialSeconds = 1.0, .rewardedSeconds = 2.0, .autoClose = false});
    Input::Attach(*engine);
    input.SetGeometry({640, 360}, glm::ivec2(kPixels));
    input.SetOverlay(&overlay);
    platform::SceneObject& canvas = scene->CreateObject("Canvas");
    canvas.AddComponent<platform::Canvas>().referenceResolution = kPixels;
    platform::SceneObject& o = scene->CreateObject("GameButton", &canvas.GetTransform());
    auto& r = o.AddComponent<platform::UiRect>();
    r.SetAnchors({0.f, 0.f}, {1.f, 1.f});
    o.AddComponent<platform::Image>();
    o.AddComponent<platform::Button>().onClick.AddListener([this] { ++gameClicks; });
    Frames(1);
  }

  // Puts an advertisement of `format` on screen; the frame after is held.
  AdRecorder& Show(AdFormat format) {
    platform::AdObject& ad = MakeAd(format);
    recorders.push_back(std::make_unique<AdRecorder>(ad));
    ad.Load();
    Frames(1);
    ad.Show();
    Frames(1);
    EXPECT_TRUE(engine->FrameHeld());
    return *recorders.back();
  }
  // The close button's centre in window points, as the player sees it now.
  glm::vec2 ClosePoint() {
    const auto button = overlay.Compose(kPixels).closeButton;
    EXPECT_TRUE(button.has_value());
    const glm::vec2 c = button ? button->Center() : glm::vec2(0.f);
    return {c.x / 2.f, (kPixels.y - c.y) / 2.f};
  }
  void Click(glm::vec2 windowPoint) {
    input.MouseButton(windowPoint, true);
    input.MouseButton(windowPoint, false);
  }

  DesktopInput input{DesktopInput::Def{}};
  AdOverlay overlay;
  int gameClicks = 0;
  std::vector<std::unique_ptr<AdRecorder>> recorders;
};

TEST_F(AdOverlayInputTest, AClickOnCloseEndsTheAdUnseenByTheGameAndWhatWasHeldBeforeIsLetGo) {
  // Held when the advertisement comes: a key, the stick, and a finger on the screen.
  input.KeyEvent(Key::W, true);
  input.PadStick({1.f, 0.f});
  input.Finger(7, {0.1f, 0.1f}, true);
  Frames(1);
  ASSERT_TRUE(Input::GetKey(Key::W));
  ASSERT_EQ(Input::GetAxis("Horizontal"), 1.f);
  AdRecorder& heard = Show(AdFormat::Interstitial);

  // Let go under it; a press of a new key, a deflection and a click are the advertisement's.
  input.KeyEvent(Key::W, false);
  input.PadStick({0.f, 0.f});
  input.Finger(7, {0.1f, 0.1f}, false);
  input.KeyEvent(Key::D, true);
  input.PadStick({0.f, 1.f});
  Click({320.f, 180.f});
  Frames(1);
  EXPECT_TRUE(engine->FrameHeld()) << "an interstitial counting down has no close yet";
  EXPECT_FALSE(overlay.Compose(kPixels).closeButton);
  Seconds(1.0);  // its countdown runs in the held frames
  const glm::vec2 close = ClosePoint();

  input.MouseMove(close);
  input.MouseButton(close, true);
  Frames(1);
  EXPECT_TRUE(sim->Screen().showing) << "a button closes on the release, not the press";
  input.MouseButton(close, false);
  EXPECT_FALSE(sim->Screen().showing);
  Frames(1);

  EXPECT_FALSE(engine->FrameHeld());
  EXPECT_EQ(heard.Sequence(), "Loaded Opened Closed");
  EXPECT_EQ(gameClicks, 0) << "the game button under the close button never heard of it";
  for (const platform::PointerSample& p : Input::Pointers()) EXPECT_FALSE(p.down) << "pointer " << p.pointerId;
  EXPECT_TRUE(Input::GetKeyUp(Key::W)) << "released for the game in its first frame back";
  EXPECT_FALSE(Input::GetKey(Key::W));
  EXPECT_FALSE(Input::GetKey(Key::D)) << "pressed under the advertisement: not the game's";
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.f) << "the stick came back to rest";
  EXPECT_EQ(Input::GetAxis("Vertical"), 0.f) << "its push under the advertisement is not the game's";

  Click(close);
  Frames(1);
  EXPECT_EQ(gameClicks, 1) << "with the advertisement gone the same click is the game's";
}

TEST_F(AdOverlayInputTest, TheCloseControlsAndWhatIsNotOne) {
  using Act = std::function<void(AdOverlayInputTest&, glm::vec2 close)>;
  const auto key = [](Key k) -> Act {
    return [k](AdOverlayInputTest& t, glm::vec2) {
      t.input.KeyEvent(k, true);
      t.input.KeyEvent(k, false);
    };
  };
  const auto pad = [](DesktopInput::PadButton b) -> Act {
    return [b](AdOverlayInputTest& t, glm::vec2) {
      t.input.PadButtonEvent(b, true);
      t.input.PadButtonEvent(b, false);
    };
  };
  const auto finger = [](glm::vec2 fromOffset, glm::vec2 toOffset) -> Act {
    return [=](AdOverlayInputTest& t, glm::vec2 close) {
      t.input.Finger(3, (close + fromOffset) / glm::vec2(640.f, 360.f), true);
      t.input.Finger(3, (close + toOffset) / glm::vec2(640.f, 360.f), false);
    };
  };
  struct Case {
    const char* name;
    AdFormat format;
    double watch;  // real seconds before the player acts
    Act act;
    bool closes;
    const char* sequence;  // what the game hears in the end
  };
  const Case cases[] = {
      {"mouse click on close", AdFormat::Interstitial, 1.0,
       [](AdOverlayInputTest& t, glm::vec2 c) { t.Click(c); }, true, "Loaded Opened Closed"},
      {"finger tap on close", AdFormat::Interstitial, 1.0, finger({0.f, 0.f}, {0.f, 0.f}), true,
       "Loaded Opened Closed"},
      {"finger slid off close", AdFormat::Interstitial, 1.0, finger({0.f, 0.f}, {0.f, 100.f}), false, nullptr},
      {"click beside close", AdFormat::Interstitial, 1.0,
       [](AdOverlayInputTest& t, glm::vec2 c) { t.Click(c + glm::vec2(0.f, 60.f)); }, false, nullptr},
      {"escape", AdFormat::Interstitial, 1.0, key(Key::Escape), true, "Loaded Opened Closed"},
      {"enter", AdFormat::Interstitial, 1.0, key(Key::Enter), true, "Loaded Opened Closed"},
      {"escape while counting down", AdFormat::Interstitial, 0.5, key(Key::Escape), false, nullptr},
      {"gamepad start", AdFormat::Interstitial, 1.0, pad(DesktopInput::PadButton::Start), true,
       "Loaded Opened Closed"},
      {"gamepad B", AdFormat::Interstitial, 1.0, pad(DesktopInput::PadButton::B), true, "Loaded Opened Closed"},
      {"gamepad A", AdFormat::Interstitial, 1.0, pad(DesktopInput::PadButton::A), false, nullptr},
      {"space", AdFormat::Interstitial, 1.0, key(Key::Space), false, nullptr},
      {"rewarded closed early", AdFormat::Rewarded, 1.0, key(Key::Escape), true, "Loaded Opened Closed"},
      {"rewarded watched", AdFormat::Rewarded, 2.0,
       [](AdOverlayInputTest& t, glm::vec2 c) { t.Click(c); }, true, "Loaded Opened RewardEarned Closed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdRecorder& heard = Show(c.format);
    Seconds(c.watch);
    // Where the close button is, or would be once the countdown ends.
    const glm::vec2 close = c.watch >= 1.0 ? ClosePoint() : glm::vec2(320.f, 180.f + 250.f / 2.f);
    c.act(*this, close);
    EXPECT_EQ(!sim->Screen().showing, c.closes);
    Frames(1);
    EXPECT_EQ(gameClicks, 0);
    for (Key k : {Key::Escape, Key::Enter, Key::Space})
      EXPECT_FALSE(Input::GetKeyDown(k) || Input::GetKey(k)) << Input::KeyName(k) << " reached the game";
    if (!c.closes) {
      EXPECT_TRUE(engine->FrameHeld());
      Seconds(2.0);
      ASSERT_TRUE(sim->CloseAd());
      Frames(1);
    } else {
      EXPECT_EQ(heard.Sequence(), c.sequence);
    }
    EXPECT_FALSE(engine->FrameHeld());
  }
}

// Real seconds of the frame, held or not: a notice lasts as long under an advertisement.
TEST_F(AdOverlayInputTest, ANoticeLastsTwoAndAHalfRealSecondsHeldFramesIncluded) {
  overlay.Attach(*engine);
  clock().SetTimeScale(0.f);  // real seconds: the game's time scale does not touch them
  overlay.Notify("Copied to the clipboard");
  Frames(60);
  Show(AdFormat::Rewarded);  // two frames
  Frames(87);                // 2.45 s in all
  EXPECT_EQ(overlay.Notices(), std::vector<std::string>{"Copied to the clipboard"});
  EXPECT_TRUE(engine->FrameHeld());
  Frames(3);
  EXPECT_TRUE(overlay.Notices().empty());
}

}  // namespace
