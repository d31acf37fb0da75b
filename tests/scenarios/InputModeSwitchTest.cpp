#include <functional>
#include <optional>

#include <glm/vec2.hpp>

#include "SampleSceneFixture.h"
#include "combat/AnimatorParams.h"
#include "platform/anim/Animator.h"
#include "platform/backends/headless/ScriptedInput.h"

namespace {

using platform::Input;
using platform::Key;

// The desktop game scene mid-wave, played with a finger and keys in turn and together: the
// reader must follow the attack device used last, or a finger's attack is overwritten by the
// keyboard, and both readings must see the movement, or a joystick drag or the keys walk the
// fighter with zero axes.
class InputModeSwitchTest : public SampleSceneFixture {
 protected:
  static constexpr int kFinger = platform::ScriptedInput::kScriptPointerId;

  glm::vec2 Centre(const char* name) {
    const std::optional<glm::vec2> p = platform::UiSystem::ScreenPoint(Object(name));
    EXPECT_TRUE(p.has_value()) << name;
    return p.value_or(glm::vec2(0.f));
  }
  NALVEX::Helpers::InputManager& Reader() { return *NALVEX::Helpers::InputManager::instance; }
};

TEST_F(InputModeSwitchTest, TheReaderFollowsTheDeviceUsedLast) {
  Load();
  Click("PlayButton");
  Frames(1);
  ASSERT_TRUE(Shown("AttackButton"));
  ASSERT_FALSE(Reader().isMobileInput) << "a desktop starts on the keyboard";
  const glm::vec2 attack = Centre("AttackButton");
  const glm::vec2 stick = Centre("Joystick");
  // The joystick's radius is half its 220-unit side; 80 px up at 1280 × 720 is 80/110 forward.
  const float kPushed = 80.f / 110.f;

  struct Step {
    const char* what;
    std::function<void()> act;
    int frames;
    bool mobile;
    bool attacking;
    float x, z;
  };
  const Step steps[] = {
      {"a finger on the attack control", [&] { Input::SetPointer(kFinger, attack, true); }, 1, true, true, 0, 0},
      {"held: no keyboard reading clears it", [] {}, 30, true, true, 0, 0},
      {"W walks while the finger attacks", [] { Input::SetKeyState(Key::W, true); }, 1, true, true, 0, 1},
      {"W let go", [] { Input::SetKeyState(Key::W, false); }, 1, true, true, 0, 0},
      {"the finger lifted", [&] { Input::SetPointer(kFinger, attack, false); }, 1, true, false, 0, 0},
      {"the attack key", [] { Input::SetKeyState(Key::Space, true); }, 1, false, true, 0, 0},
      {"the attack key let go", [] { Input::SetKeyState(Key::Space, false); }, 1, false, false, 0, 0},
      {"a finger on the joystick", [&] { Input::SetPointer(kFinger, stick, true); }, 1, false, false, 0, 0},
      {"dragged forward: the keyboard reading sees it", [&] { Input::SetPointer(kFinger, stick + glm::vec2(0.f, 80.f), true); },
       1, false, false, 0, kPushed},
      {"the attack key while the finger steers", [] { Input::SetKeyState(Key::Space, true); }, 1, false, true, 0, kPushed},
      {"the attack key let go", [] { Input::SetKeyState(Key::Space, false); }, 1, false, false, 0, kPushed},
      {"a gamepad's stick right comes first", [] { Input::SetAxisOverride("Horizontal", 1.f); }, 1, false, false, 1,
       kPushed},
      {"the finger lifted", [&] { Input::SetPointer(kFinger, stick, false); }, 1, false, false, 1, 0},
      {"the stick let go", [] { Input::ClearAxisOverride("Horizontal"); }, 1, false, false, 0, 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.act();
    Frames(s.frames);
    EXPECT_EQ(Reader().isMobileInput, s.mobile);
    EXPECT_EQ(Reader().IsAttacking(), s.attacking);
    EXPECT_NEAR(Reader().InputX(), s.x, 1e-4f);
    EXPECT_NEAR(Reader().InputZ(), s.z, 1e-4f);
    // The fighter acts on this frame's reading, not the last one's.
    const auto* anim = Player().Object().GetComponent<platform::Animator>();
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->GetBool(NALVEX::Gumbrawl::AnimatorParams::IsFighting), s.attacking);
    EXPECT_EQ(anim->GetBool(NALVEX::Gumbrawl::AnimatorParams::Move), s.x != 0.f || s.z != 0.f);
  }
  ASSERT_FALSE(Player().isDead) << "the steps ran in the wave";
}

}  // namespace
