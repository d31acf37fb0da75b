#include "helpers/InputManager.h"

#include "combat/Axis.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"

namespace NALVEX::Helpers {

using NALVEX::Gumbrawl::Axis;

platform::Ref<InputManager> InputManager::instance;

void InputManager::OnCreate() { instance = this; }

void InputManager::OnUpdate() {
  if (isDisabled) return;
  if (isMobileInput) {
    // Looked up only until one is found, not in every frame.
    if (!joystick) joystick = GetScene().FindComponent<platform::Joystick>();
    const platform::Joystick* stick = joystick.Get();
    inputX = stick ? stick->GetAxis(Axis::HorizontalAxis) : 0.f;
    inputZ = stick ? stick->GetAxis(Axis::VerticalAxis) : 0.f;
    // With mobile input only the on-screen attack control writes the attack flag.
    return;
  }
  inputX = platform::Input::GetAxisRaw(Axis::HorizontalAxis);
  inputZ = platform::Input::GetAxisRaw(Axis::VerticalAxis);
  isAttacking = attackKey != platform::Key::None && platform::Input::GetKey(attackKey);
}

void InputManager::DisableInputs() {
  isDisabled = true;
  inputX = 0.f;
  inputZ = 0.f;
  isAttacking = false;
}

void InputManager::EnableInputs() { isDisabled = false; }

}  // namespace NALVEX::Helpers
