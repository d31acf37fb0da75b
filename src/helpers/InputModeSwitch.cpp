#include "helpers/InputModeSwitch.h"

#include "combat/Axis.h"
#include "helpers/InputManager.h"
#include "platform/input/Input.h"

namespace NALVEX::Helpers {

using NALVEX::Gumbrawl::Axis;

void InputModeSwitch::Drive::Follow(Device now, std::uint64_t at) {
  if (now == device) return;
  device = now;
  since = at;
}

void InputModeSwitch::OnUpdate() {
  ++tick;
  InputManager* reader = InputManager::instance.Get();
  if (!reader) return;

  const platform::Joystick* stick = joystick.Get();
  const platform::PointerTrigger* control = attackControl.Get();
  // The joystick controller steers with the stick while it is held and with the axes otherwise,
  // so a held stick outranks whatever the axes say.
  const bool axesMove = platform::Input::GetAxisRaw(Axis::HorizontalAxis) != 0.f ||
                        platform::Input::GetAxisRaw(Axis::VerticalAxis) != 0.f;
  const bool keyAttacks = reader->attackKey != platform::Key::None && platform::Input::GetKey(reader->attackKey);
  // A stick that shares the input axes gives both readings the same movement; then only the
  // attack decides.
  const bool movementDecides = !(stick && stick->sharesInputAxes);
  movement.Follow(!movementDecides          ? Device::None
                  : stick && stick->IsHeld() ? Device::Pointer
                  : axesMove                 ? Device::Keys
                                             : Device::None,
                  tick);
  attack.Follow(control && control->IsPressed() ? Device::Pointer : keyAttacks ? Device::Keys : Device::None, tick);

  Device chosen = movement.device;
  if (chosen == Device::None) {
    chosen = attack.device;
  } else if (attack.device != Device::None && attack.device != chosen) {
    if (attack.since > movement.since) chosen = attack.device;
    else if (attack.since == movement.since) chosen = Device::None;
  }
  if (chosen == Device::None) return;

  const bool mobile = chosen == Device::Pointer;
  if (mobile == reader->isMobileInput) return;
  reader->isMobileInput = mobile;
  // The attack control writes the flag only on its press and release; the keyboard reading
  // cleared it meanwhile, so a hand-over gives the flag the control's state now.
  if (mobile && !reader->isDisabled) reader->IsAttacking(control && control->IsPressed());
}

}  // namespace NALVEX::Helpers
