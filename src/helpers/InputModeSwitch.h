#pragma once
#include <cstdint>

#include "platform/input/Joystick.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/PointerTrigger.h"

namespace NALVEX::Helpers {

/// Lets a desktop play with the mouse or a finger as well as with keys and a gamepad: it sets
/// `InputManager::instance->isMobileInput` from the device the player used last, so the
/// reader takes the fighter's axes and attack from what is driving them.
///
/// Each update it looks at both controls. Movement is driven by the pointer while one holds
/// `joystick`, else by the keys (or axis overrides) while the "Horizontal"/"Vertical" axes are
/// not zero. Attack is driven by the pointer while `attackControl` is pressed, else by the keys
/// while the reader's `attackKey` is held. A control nothing drives has no say; when the two
/// disagree, the one taken up most recently wins (a tie keeps the reading). Handing the
/// reading to the on-screen controls also gives the reader's attack flag the attack control's
/// state, since the keyboard reading overwrote it. When the joystick shares the input axes
/// (Joystick::sharesInputAxes) both readings see the same movement, so movement has no say
/// and keys can move the fighter while a pointer holds the attack control, or the reverse.
///
/// Create it before the InputManager: updates run in creation order, and its choice must be
/// made before the reader's update of the same frame. Phones do not need it (their reading is
/// always the on-screen controls).
class InputModeSwitch : public platform::Component {
 public:
  /// The on-screen joystick. Scene value; empty: movement never selects the pointer reading.
  platform::Ref<platform::Joystick> joystick;
  /// The on-screen attack control. Scene value; empty: attack never selects the pointer reading.
  platform::Ref<platform::PointerTrigger> attackControl;

 protected:
  void OnUpdate() override;

 private:
  enum class Device : std::uint8_t { None, Pointer, Keys };
  struct Drive {
    Device device = Device::None;
    std::uint64_t since = 0;  // update count when `device` took this control up
    void Follow(Device now, std::uint64_t at);
  };

  Drive movement;
  Drive attack;
  std::uint64_t tick = 0;
};

}  // namespace NALVEX::Helpers
