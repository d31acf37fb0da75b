#pragma once
#include "platform/input/Joystick.h"
#include "platform/input/Key.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace NALVEX::Helpers {

/// The single reader of the player's controls: once a frame it turns the on-screen joystick
/// (mobile input) or the keyboard into two movement axes and an attack flag. It never moves
/// the fighter; the joystick does that itself.
class InputManager : public platform::Component {
 public:
  /// True: read the on-screen joystick; false: the keyboard. Scene value.
  bool isMobileInput = false;
  /// The reader of the loaded scene; empty once it is gone.
  static platform::Ref<InputManager> instance;
  /// The keyboard key that attacks (None: no key attacks). Scene value.
  platform::Key attackKey = platform::Key::Space;
  /// True while input is switched off.
  bool isDisabled = false;
  /// The joystick read with mobile input. Scene value; left empty, it is bound to the scene's
  /// first active joystick by the first update that finds one.
  platform::Ref<platform::Joystick> joystick;

  InputManager() = default;

  /// Horizontal axis of this frame, -1..1.
  float InputX() const { return inputX; }
  /// Vertical axis of this frame (forward and back on the ground), -1..1.
  float InputZ() const { return inputZ; }
  /// The attack control is held.
  bool IsAttacking() const { return isAttacking; }
  /// Written by the on-screen attack control: true on press, false on release.
  void IsAttacking(bool value) { isAttacking = value; }

  /// Switches input off and clears both axes and the attack flag at once.
  void DisableInputs();
  /// Switches input on; the values come from the controls again from the next frame.
  void EnableInputs();

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  float inputX = 0.f;
  float inputZ = 0.f;
  bool isAttacking = false;
};

}  // namespace NALVEX::Helpers
