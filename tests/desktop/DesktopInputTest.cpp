/*
 * Feeds raw device events, such as keys, pad buttons, sticks, mouse and fingers, into a
 * DesktopInput and checks what the game reads back through the static Input calls. Most tests
 * follow the same path: send events, run a frame with Frames(1), then compare keys, axes or
 * pointers. State carries over between the steps of one test, so a key pressed at the top still
 * counts further down unless it was released. The last test goes one stage further and follows a
 * mouse click through the canvas layout to a button's listener.
 */
#include "platform/backends/desktop/DesktopInput.h"

#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"

namespace {

using platform::DesktopInput;
using platform::Input;
using platform::Key;

// A high-DPI window: 640 × 360 points drawn on 1280 × 720 pixels.
class DesktopInputTest : public EngineFixture {
 protected:
  // The base SetUp has to come first, because Attach dereferences the engine. With this geometry
  // one window point is two drawable pixels on both axes, and the expected positions below rely on
  // that factor.
  void SetUp() override {
    EngineFixture::SetUp();
    Input::Attach(*engine);
    input.SetGeometry({640, 360}, {1280, 720});
  }
  DesktopInput input{DesktopInput::Def{}};
};

TEST_F(DesktopInputTest, TheAttackKeyIsHeldWhileAnyOfItsSourcesHoldsIt) {
  struct Step {
    const char* what;
    int source;  // 0 space, 1 J, 2 gamepad A
    bool down;
    bool held;
  };
  // The steps build on each other, so their order matters. After "space up" only J holds the
  // attack, then the pad joins, J leaves, and the key drops only when the pad, the last holder,
  // lets go.
  const Step steps[] = {
      {"space down", 0, true, true},   {"J down too", 1, true, true},   {"space up, J still down", 0, false, true},
      {"pad A down", 2, true, true},   {"J up, pad still down", 1, false, true}, {"pad A up", 2, false, false},
  };
  for (const Step& s : steps) {
    if (s.source == 0) input.KeyEvent(Key::Space, s.down);
    if (s.source == 1) input.KeyEvent(Key::J, s.down);
    if (s.source == 2) input.PadButtonEvent(DesktopInput::PadButton::A, s.down);
    Frames(1);
    EXPECT_EQ(Input::GetKey(Key::Space), s.held) << s.what;
  }
  EXPECT_FALSE(Input::GetKey(Key::J)) << "J itself is a key too, and it is up";
}

TEST_F(DesktopInputTest, TheChosenPadButtonAttacksAndACaptureTakesAPress) {
  ASSERT_TRUE(Input::SetPadAttackButton(DesktopInput::PadButton::X));
  struct Step {
    const char* what;
    DesktopInput::PadButton button;
    bool down;
    bool held;
  };
  // A stays down through the second step, so its release in the third happens while X holds the
  // attack and must not end it.
  const Step steps[] = {
      {"A no longer attacks", DesktopInput::PadButton::A, true, false},
      {"X does", DesktopInput::PadButton::X, true, true},
      {"A let go: X still holds it", DesktopInput::PadButton::A, false, true},
  };
  for (const Step& s : steps) {
    input.PadButtonEvent(s.button, s.down);
    Frames(1);
    EXPECT_EQ(Input::GetKey(Key::Space), s.held) << s.what;
  }
  // Chosen anew while X is down: X's release still lets go of the attack.
  ASSERT_TRUE(Input::SetPadAttackButton(DesktopInput::PadButton::Y));
  input.PadButtonEvent(DesktopInput::PadButton::X, false);
  Frames(1);
  EXPECT_FALSE(Input::GetKey(Key::Space));

  Input::CaptureNextPadButton();
  // Y is the attack button at this point, so without the capture this press would hold Space.
  input.PadButtonEvent(DesktopInput::PadButton::Y, true);
  Frames(1);
  EXPECT_FALSE(Input::GetKey(Key::Space)) << "the capture took the press";
  EXPECT_EQ(Input::CaptureResult().button, DesktopInput::PadButton::Y);
  input.PadButtonEvent(DesktopInput::PadButton::Y, false);
  Frames(1);
  EXPECT_FALSE(Input::GetKey(Key::Space));
}

TEST_F(DesktopInputTest, TheStickOverridesTheAxesOnlyWhileDeflected) {
  input.KeyEvent(Key::D, true);
  Frames(1);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 1.f) << "keyboard";
  input.PadStick({-0.5f, -1.f});  // left and pushed away from the player
  Frames(1);
  EXPECT_EQ(Input::GetAxis("Horizontal"), -0.5f);
  EXPECT_EQ(Input::GetAxis("Vertical"), 1.f) << "the device's y grows downwards";
  // Both components are non-zero yet must count as rest. D has been down since the start, so the
  // horizontal axis returns to 1, and with no vertical key held that axis returns to 0.
  input.PadStick({0.1f, -0.15f});  // inside the dead zone: at rest
  Frames(1);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 1.f) << "the keyboard has the axes back";
  EXPECT_EQ(Input::GetAxis("Vertical"), 0.f);
  input.PadStick({1.f, 0.f});
  input.PadButtonEvent(DesktopInput::PadButton::Start, true);
  Frames(1);
  EXPECT_TRUE(Input::GetKey(Key::Enter));
  // No release event is sent for Start, so the removal itself has to clear it.
  input.PadRemoved();
  Frames(1);
  EXPECT_FALSE(Input::GetKey(Key::Enter)) << "an unplugged pad lets go of what it held";
  EXPECT_EQ(Input::GetAxis("Horizontal"), 1.f);
}

TEST_F(DesktopInputTest, PointersArriveInDrawablePixelsFromTheBottomLeft) {
  EXPECT_EQ(Input::ScreenSize(), glm::vec2(1280.f, 720.f));
  // The press and the move fall in the same frame, so the sample shows the later position: x is 20
  // × 2 = 40 and y is (360 - 40) × 2 = 640.
  input.MouseButton({10.f, 20.f}, true);
  input.MouseMove({20.f, 40.f});
  // Two fingers; a third after the first lifts takes the first free id, not the first's.
  input.Finger(1001, {0.5f, 0.25f}, true);
  input.Finger(2002, {1.f, 1.f}, true);
  Frames(1);
  ASSERT_EQ(Input::Pointers().size(), 3u);
  EXPECT_EQ(Input::Pointers()[0], (platform::PointerSample{Input::kMousePointer, {40.f, 640.f}, true}));
  // Finger positions are fractions of the window from its top-left: 0.5 × 1280 = 640 and (1 -
  // 0.25) × 720 = 540.
  EXPECT_EQ(Input::Pointers()[1], (platform::PointerSample{1, {640.f, 540.f}, true}));
  EXPECT_EQ(Input::Pointers()[2], (platform::PointerSample{2, {1280.f, 0.f}, true}));
  input.Finger(1001, {0.5f, 0.25f}, false);
  input.Finger(3003, {0.f, 0.f}, true);
  input.Finger(4004, {0.f, 0.f}, false);  // never seen down: ignored
  Frames(1);
  EXPECT_FALSE(Input::Pointers()[1].down);
  EXPECT_TRUE(Input::Pointers()[2].down) << "finger 2002 keeps its pointer";
  // Mouse, the lifted finger 1001 (still listed, but up), 2002 and 3003 make four; 4004 adds no
  // entry.
  ASSERT_EQ(Input::Pointers().size(), 4u);
  EXPECT_EQ(Input::Pointers()[3].pointerId, 3);
}

TEST_F(DesktopInputTest, LosingFocusLetsGoOfEverything) {
  input.KeyEvent(Key::W, true);
  input.KeyEvent(Key::J, true);
  input.MouseButton({5.f, 5.f}, true);
  Frames(1);
  // Space itself was not pressed; it reads as held through J.
  ASSERT_TRUE(Input::GetKey(Key::Space));
  input.ReleaseAll();
  Frames(1);
  EXPECT_FALSE(Input::GetKey(Key::W));
  EXPECT_FALSE(Input::GetKey(Key::Space));
  EXPECT_FALSE(Input::Pointers()[0].down);
  // The keys' releases arrive later (after focus comes back): nothing goes wrong.
  input.KeyEvent(Key::J, false);
  input.KeyEvent(Key::Space, true);
  Frames(1);
  EXPECT_TRUE(Input::GetKeyDown(Key::Space)) << "a fresh press still counts";
}

TEST_F(DesktopInputTest, AMouseClickInWindowPointsReachesTheButtonDrawnThere) {
  // A 1280 × 720 canvas; a button in its top-left corner, 200 × 100 pixels.
  platform::SceneObject& canvas = scene->CreateObject("Canvas");
  // The reference resolution equals the drawable size, so the button's sizes below can be read as
  // pixels.
  canvas.AddComponent<platform::Canvas>().referenceResolution = {1280.f, 720.f};
  platform::SceneObject& o = scene->CreateObject("Button", &canvas.GetTransform());
  auto& r = o.AddComponent<platform::UiRect>();
  // Anchors and pivot all sit at (0, 1), the top-left with y upwards, so the button extends right
  // and down from that corner.
  r.SetAnchors({0.f, 1.f}, {0.f, 1.f});
  r.SetPivot({0.f, 1.f});
  r.SetSizeDelta({200.f, 100.f});
  o.AddComponent<platform::Image>();
  int clicks = 0;
  o.AddComponent<platform::Button>().onClick.AddListener([&clicks] { ++clicks; });
  Frames(1);
  struct Case {
    glm::vec2 windowPoint;
    int clicks;
  };
  // The window is half the drawable: the button covers points (0..100, 0..50) from the top-left.
  const Case cases[] = {{{50.f, 25.f}, 1}, {{50.f, 335.f}, 0}, {{150.f, 25.f}, 0}, {{99.f, 49.f}, 1}};
  // Point (50, 335) would land on the button if y were not flipped, since 360 - 335 = 25. Point
  // (99, 49) becomes pixel (198, 622), just inside the right edge at 200 and the bottom edge at
  // 620.
  for (const Case& c : cases) {
    clicks = 0;
    // A frame runs between press and release, so the button meets the pointer down first and then
    // up.
    input.MouseButton(c.windowPoint, true);
    Frames(1);
    input.MouseButton(c.windowPoint, false);
    Frames(1);
    EXPECT_EQ(clicks, c.clicks) << c.windowPoint.x << ", " << c.windowPoint.y;
  }
}

}  // namespace
