/*
 * Checks what the match reads as movement and attack, from the keyboard or from an on-screen
 * joystick. The fixture builds one joystick and one reader; tests set key or pointer state, run
 * frames so that the reader picks it up, then compare both axes and the attack flag. Keys and
 * pointer stay held until a test releases them. The attack flag has two sources: the key in
 * keyboard mode, and direct writes by the attack control in mobile mode, which frames leave alone.
 */
#include <gtest/gtest.h>

#include "helpers/InputManager.h"
#include "platform/backends/headless/ScriptedInput.h"
#include "platform/input/Input.h"
#include "platform/input/Joystick.h"
#include "ui/UiFixture.h"

using namespace platform;
using NALVEX::Helpers::InputManager;

namespace {

// The match controls: a joystick whose 200 × 200 disc is centred at screen (200, 200), and the
// input reader.
class InputManagerTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    UiRect& back = MakeRect("Joystick", {200, 200}, {200, 200}, nullptr, {0, 0}, {0.5f, 0.5f});
    back.Object().AddComponent<Image>();
    stick = &back.Object().AddComponent<Joystick>();
    input = &scene->CreateObject("Input").AddComponent<InputManager>();
  }
  struct Values {
    float x, z;
    bool attack;
  };
  Values Read() const { return {input->InputX(), input->InputZ(), input->IsAttacking()}; }
  // The axes are compared with float tolerance because stick values come from a division, such as
  // 30 / 100 for 0.3.
  void ExpectValues(Values want, const char* what) const {
    const Values got = Read();
    EXPECT_FLOAT_EQ(got.x, want.x) << what;
    EXPECT_FLOAT_EQ(got.z, want.z) << what;
    EXPECT_EQ(got.attack, want.attack) << what;
  }
  // The press lands just off the centre and gets a frame of its own, so the move to the offset is
  // a drag of a stick already held. The pointer stays down afterwards, and the caller has to
  // release it. With a radius of 100, the offset (30, -40) reads as (0.3, -0.4).
  void Drag(glm::vec2 offset) {
    Pointer(kCentre + glm::vec2(1, 1), true);
    Frames(1);
    Pointer(kCentre + offset, true);
    Frames(1);
  }
  static constexpr glm::vec2 kCentre{200, 200};
  Joystick* stick = nullptr;
  InputManager* input = nullptr;
};

// No frame has run since SetUp added the component, so registration cannot wait for the first
// update.
TEST_F(InputManagerTest, RegistersItselfWhenCreated) {
  EXPECT_EQ(InputManager::instance.Get(), input);
  EXPECT_FALSE(input->isDisabled);
  ExpectValues({0, 0, false}, "at creation");
}

TEST_F(InputManagerTest, KeyboardGivesRawAxesAndTheAttackKeyHeldThisFrame) {
  input->attackKey = Key::J;
  Input::SetKeyState(Key::D, true);
  Input::SetKeyState(Key::S, true);
  Input::SetKeyState(Key::J, true);
  Frames(1);
  ExpectValues({1, -1, true}, "D, S and the attack key held");

  Input::SetKeyState(Key::J, false);
  Frames(1);
  ExpectValues({1, -1, false}, "the frame after the attack key's release");

  // Another key than attackKey never attacks.
  Input::SetKeyState(Key::Space, true);
  Frames(1);
  EXPECT_FALSE(input->IsAttacking());
}

TEST_F(InputManagerTest, AScriptTypesThroughTheChosenKeys) {
  struct Case {
    const char* what;
    const char* pressed;
    bool attacks;
    float x;
  };
  // Both bindings stay in force for all rows: K replaces space and J for the attack, and L
  // replaces D for right, so the old defaults must read as nothing.
  const Case cases[] = {{"k, chosen for the attack", "k", true, 0},
                        {"space, the attack's default", "space", false, 0},
                        {"j, the attack's second default", "j", false, 0},
                        {"l, chosen for right", "l", false, 1},
                        {"d, right's default", "d", false, 0}};
  ASSERT_TRUE(Input::BindKey(KeyAction::Attack, Key::K));
  ASSERT_TRUE(Input::BindKey(KeyAction::Right, Key::L));
  for (const Case& c : cases) {
    std::string error;
    ASSERT_TRUE(ScriptedInput::SetKey(*engine, c.pressed, true, error)) << error;
    Frames(1);
    EXPECT_EQ(input->IsAttacking(), c.attacks) << c.what;
    EXPECT_FLOAT_EQ(input->InputX(), c.x) << c.what;
    ASSERT_TRUE(ScriptedInput::SetKey(*engine, c.pressed, false, error)) << error;
    // The release needs its own frame, or the key would still count in the next row.
    Frames(1);
    EXPECT_FALSE(input->IsAttacking()) << c.what;
  }
}

TEST_F(InputManagerTest, MobileInputReadsTheJoystickAndLeavesAttackToTheControl) {
  input->isMobileInput = true;
  Input::SetKeyState(Key::D, true);      // the keyboard is ignored ...
  Input::SetKeyState(Key::Space, true);  // ... the attack key too
  Drag({30, -40});
  ExpectValues({0.3f, -0.4f, false}, "dragged a little right and down");

  input->IsAttacking(true);  // the attack control is pressed
  Input::SetKeyState(Key::Space, false);
  // With space released, a reader that still polled the key would clear the flag within these
  // frames.
  Frames(3);
  EXPECT_TRUE(input->IsAttacking()) << "only the attack control clears it";
  input->IsAttacking(false);
  EXPECT_FALSE(input->IsAttacking());

  Pointer(kCentre + glm::vec2(30, -40), false);
  Frames(1);
  ExpectValues({0, 0, false}, "joystick released");
}

TEST_F(InputManagerTest, MobileInputWithoutAJoystickReadsZero) {
  input->isMobileInput = true;
  stick->Object().SetActive(false);
  Frames(1);
  ExpectValues({0, 0, false}, "no active joystick in the scene");
}

TEST_F(InputManagerTest, DisabledInputIsZeroAtOnceAndStaysZeroUntilEnabled) {
  struct Case {
    const char* what;
    bool mobile;
    Values live;  // what the held keys and stick read while enabled
  };
  const Case cases[] = {{"keyboard", false, {-1, 1, true}}, {"joystick", true, {-0.6f, 0.8f, true}}};
  for (const Case& c : cases) {
    input->isMobileInput = c.mobile;
    Input::SetKeyState(Key::A, true);
    Input::SetKeyState(Key::W, true);
    Input::SetKeyState(Key::Space, true);
    // Keys and stick are held in both cases with different values, so the result shows which
    // source was read: (-1, 1) from A and W, or (-0.6, 0.8) from the stick at its rim, as (-60,
    // 80) is 100 long.
    Drag({-60, 80});
    if (c.mobile) input->IsAttacking(true);
    ExpectValues(c.live, c.what);

    // Disabled in the middle of a frame (as game over does from a blow): the fighter reading
    // later in that frame already sees nothing.
    input->DisableInputs();
    EXPECT_TRUE(input->isDisabled);
    ExpectValues({0, 0, false}, c.what);
    Frames(5);  // keys, stick and attack key all still held
    ExpectValues({0, 0, false}, c.what);

    input->EnableInputs();
    EXPECT_FALSE(input->isDisabled);
    ExpectValues({0, 0, false}, "enabled: nothing changes before the next frame");
    Frames(1);
    // With mobile input the attack flag waits for the control to be pressed again.
    ExpectValues({c.live.x, c.live.z, !c.mobile}, c.what);

    // Everything held is let go before the next case. The attack flag is cleared by hand because
    // frames do not clear it in mobile mode.
    Pointer(kCentre + glm::vec2(-60, 80), false);
    Input::ReleaseAll();
    input->IsAttacking(false);
    Frames(1);
  }
}

// Disabling zeroes the flag once, at the call; later frames do not zero it again, so a write made
// afterwards survives them.
TEST_F(InputManagerTest, TheAttackControlStillWritesWhileDisabled) {
  input->isMobileInput = true;
  input->DisableInputs();
  input->IsAttacking(true);
  Frames(2);
  EXPECT_TRUE(input->IsAttacking());
}

}  // namespace
