/*
 * Presses and drags simulated pointers on an on-screen joystick and checks its axes, its handle
 * and how it shares movement with the keyboard. Pointer changes take effect when a frame runs, so
 * each step sets a pointer and then runs one frame. Axis values are the pixel offset from the
 * centre divided by the radius of 100. A press has to land on the stick to start a drag, but the
 * drag may then leave it.
 */
#include <cmath>

#include "../ui/UiFixture.h"
#include "platform/input/Input.h"
#include "platform/input/Joystick.h"

using namespace platform;

namespace {

// A joystick whose 200 × 200 background is centred at screen (200, 200): radius 100 pixels.
// The handle is a child of the background, anchored at its centre.
class JoystickTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    UiRect& back = MakeRect("Joystick", {200, 200}, {200, 200}, nullptr, {0, 0}, {0.5f, 0.5f});
    back.Object().AddComponent<Image>();
    handle = &MakeRect("Handle", {60, 60}, {0, 0}, &back.Object());
    handle->Object().AddComponent<Image>();
    stick = &back.Object().AddComponent<Joystick>();
    stick->handle = *handle;
  }
  static constexpr glm::vec2 kCentre{200, 200};

  Joystick* stick = nullptr;
  UiRect* handle = nullptr;
};

TEST_F(JoystickTest, DragGivesAxesInTheUnitDiscWithADeadZone) {
  struct Case {
    const char* what;
    float deadZone;
    glm::vec2 offset;  // pixels from the centre
    glm::vec2 want;
  };
  // Each part of a unit vector on the diagonal, about 0.707.
  const float d = std::sqrt(0.5f);
  // Outside the dead zone the value is not rescaled: 21 pixels give 0.21 with a zone of 0.2. The
  // zone goes by length, so (15, 10), about 18 pixels or 0.18, counts as zero.
  const Case cases[] = {
      {"centre", 0, {0, 0}, {0, 0}},
      {"half right", 0, {50, 0}, {0.5f, 0}},
      {"full up", 0, {0, 100}, {0, 1}},
      {"past the rim, clamped", 0, {300, 0}, {1, 0}},
      {"diagonal past the rim", 0, {-300, -300}, {-d, -d}},
      {"inside the dead zone", 0.2f, {15, 10}, {0, 0}},
      {"just outside the dead zone", 0.2f, {0, -21}, {0, -0.21f}},
  };
  for (const Case& c : cases) {
    stick->deadZone = c.deadZone;
    // The press is at (201, 201), so even the "centre" case has a move to follow.
    Pointer(kCentre + glm::vec2(1, 1), true);  // press inside, then drag to the offset
    Frames(1);
    Pointer(kCentre + c.offset, true);
    Frames(1);
    EXPECT_NEAR(stick->Horizontal(), c.want.x, 1e-5f) << c.what;
    EXPECT_NEAR(stick->Vertical(), c.want.y, 1e-5f) << c.what;
    EXPECT_NEAR(stick->GetAxis("Horizontal"), c.want.x, 1e-5f) << c.what;
    EXPECT_NEAR(stick->GetAxis("Vertical"), c.want.y, 1e-5f) << c.what;
    EXPECT_TRUE(stick->IsHeld()) << c.what;
    // Lets go after each case, so the next press starts a drag of its own.
    Pointer(kCentre + c.offset, false);
    Frames(1);
  }
}

TEST_F(JoystickTest, TheHandleFollowsAndEverythingResetsOnRelease) {
  // Scales only the handle's travel: a full push moves it 0.5 × 100 = 50 pixels, from 200 to 250,
  // while the direction still reads 1.
  stick->handleRange = 0.5f;
  Pointer(kCentre + glm::vec2(0, 0), true);
  Frames(1);
  Pointer(kCentre + glm::vec2(200, 0), true);
  Frames(1);
  EXPECT_NEAR(handle->ScreenRect()->Center().x, 250.f, 1e-3f) << "half the radius out";
  EXPECT_EQ(stick->Direction(), glm::vec2(1, 0));

  Pointer(kCentre + glm::vec2(200, 0), false);
  Frames(1);
  EXPECT_EQ(stick->Direction(), glm::vec2(0, 0));
  EXPECT_FALSE(stick->IsHeld());
  EXPECT_EQ(handle->ScreenRect()->Center(), kCentre);
}

TEST_F(JoystickTest, OnlyTheFirstPointerSteers) {
  // The press alone already steers: 50 of 100 pixels gives 0.5 with no drag after it.
  Pointer(kCentre + glm::vec2(50, 0), true, 1);
  Frames(1);
  Pointer(kCentre + glm::vec2(0, 50), true, 2);  // a second finger on the stick
  Pointer(kCentre + glm::vec2(0, -90), true, 2);
  Frames(1);
  EXPECT_EQ(stick->Direction(), glm::vec2(0.5f, 0));
  Pointer(kCentre + glm::vec2(0, -90), false, 2);
  Frames(1);
  EXPECT_TRUE(stick->IsHeld()) << "the second finger's release does not let go";
  Pointer(kCentre + glm::vec2(50, 0), false, 1);
  Frames(1);
  EXPECT_FALSE(stick->IsHeld());
}

TEST_F(JoystickTest, HidingTheControlsMidDragResetsTheStick) {
  Pointer(kCentre, true);
  Frames(1);
  Pointer(kCentre + glm::vec2(80, 0), true);
  Frames(1);
  ASSERT_NE(stick->Horizontal(), 0.f);
  // The reset is checked with no frame in between, so it has to happen as the object is switched
  // off.
  stick->Object().SetActive(false);
  EXPECT_EQ(stick->Direction(), glm::vec2(0, 0));
  stick->Object().SetActive(true);
  // The pointer has been down all along. Showing the stick again must not pick the old drag up;
  // that takes a new press.
  Pointer(kCentre + glm::vec2(90, 0), true);  // the old drag no longer steers
  Frames(1);
  EXPECT_EQ(stick->Direction(), glm::vec2(0, 0));
  Pointer(kCentre, false);
  Frames(1);
  LogCapture log;
  // An axis name the stick does not know reads as zero and leaves a line in the log.
  EXPECT_EQ(stick->GetAxis("Jump"), 0.f);
  EXPECT_TRUE(log.Contains("Jump"));
}

// On a desktop the stick and the input axes are one movement: a held stick drives the axes
// (under an injected override), a free stick reads them, and the axes go back at release.
TEST_F(JoystickTest, ASharingStickAndTheInputAxesReadTheSameMovement) {
  stick->sharesInputAxes = true;
  Input::SetKeyState(Key::D, true);
  Frames(1);
  EXPECT_EQ(stick->GetAxis("Horizontal"), 1.f) << "free: the keys' movement";
  EXPECT_EQ(stick->Direction(), glm::vec2(0, 0)) << "its own drag vector stays still";

  Pointer(kCentre, true);
  Frames(1);
  // The offset is about 112 pixels long, so it is cut to the rim: roughly (-0.447, 0.894).
  Pointer(kCentre + glm::vec2(-50, 100), true);
  Frames(1);
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), stick->Horizontal()) << "held: the axes are the stick's";
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), stick->Vertical());
  EXPECT_LT(Input::GetAxis("Horizontal"), 0.f) << "over the held D key";
  // Read back without running a frame, because an override applies at once. The order is override,
  // then held stick, then keys.
  Input::SetAxisOverride("Horizontal", 0.25f);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.25f) << "an override still comes first";
  Input::ClearAxisOverride("Horizontal");

  Pointer(kCentre, false);
  Frames(1);
  // D was never released, so its value comes back as soon as the stick stops driving the axes.
  EXPECT_EQ(Input::GetAxis("Horizontal"), 1.f) << "released: the keys again";
  EXPECT_EQ(Input::GetAxis("Vertical"), 0.f);

  // D still holds the input axis at 1, so a zero here shows that the stick no longer reads it.
  stick->sharesInputAxes = false;
  EXPECT_EQ(stick->GetAxis("Horizontal"), 0.f) << "a stick that does not share reads only itself";
  Input::SetKeyState(Key::D, false);
}

}  // namespace
