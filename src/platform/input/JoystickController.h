#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace platform {

class Joystick;
class SceneObject;
class Transform;

/// What the on-screen joystick does with its direction: it moves and turns a target (the
/// player's fighter) and, while its camera control is on, carries the match camera.
///
/// Each frame the direction (the joystick's while a pointer holds it, else the keyboard's
/// "Horizontal"/"Vertical" axes if `useKeyboardAxes`) is turned by `steeringTurn` degrees
/// about world up and becomes a ground direction: x right, y forward. The target moves along
/// it at `speed` × the direction's length world units per scaled second (through its movement
/// capsule when it has one, so walls stop it) and turns to face it at `turnSpeed` degrees per
/// scaled second (0: at once). In the late step, while `cameraControlOn`, the camera stands
/// at target position + `followOffset` and looks at target position + `lookAtOffset`.
class JoystickController : public Component {
 public:
  /// Read for the direction; empty: keyboard axes only.
  Ref<Joystick> joystick;
  /// The object moved and turned (the fighter); empty: nothing moves.
  Ref<SceneObject> target;
  /// The camera carried while the camera control is on; empty: none.
  Ref<SceneObject> cameraObject;

  /// World units per scaled second at full deflection.
  float speed = 4.f;
  /// Degrees per scaled second; 0 turns at once.
  float turnSpeed = 0.f;
  bool useKeyboardAxes = true;

  /// Degrees about world up, from +z towards +x, added to the joystick's direction.
  float steeringTurn = 0.f;
  glm::vec3 followOffset{0.f, 3.f, -2.f};
  glm::vec3 lookAtOffset{0.f, 0.f, 2.75f};
  bool cameraControlOn = true;

  /// The direction read this frame, before the steering turn (each axis in [-1, 1]).
  glm::vec2 Direction() const { return direction; }
  /// The world ground direction of this frame's move (length ≤ 1).
  glm::vec3 WorldDirection() const;

 protected:
  void OnUpdate() override;
  void OnLateUpdate() override;

 private:
  glm::vec2 ReadDirection() const;
  glm::vec2 direction{0.f};
};

}  // namespace platform
