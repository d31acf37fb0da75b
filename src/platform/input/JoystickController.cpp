/*
 * Reads a direction each update, moves and turns the target along it, then places the camera in
 * the late update from the target's new position. The joystick wins while held; otherwise the
 * input axes may steer.
 */
#include "platform/input/JoystickController.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/input/Input.h"
#include "platform/input/Joystick.h"
#include "platform/physics/CharacterCapsule.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Clock.h"

namespace platform {

glm::vec2 JoystickController::ReadDirection() const {
  if (const Joystick* stick = joystick.Get(); stick && stick->IsHeld()) return stick->Direction();
  if (!useKeyboardAxes) return glm::vec2(0.f);
  glm::vec2 d(Input::GetAxis("Horizontal"), Input::GetAxis("Vertical"));
  // Diagonal keys must not move faster than a full stick.
  const float len = glm::length(d);
  // Keys (1, 1) have length 1.41 and become (0.71, 0.71); shorter input keeps its length.
  return len > 1.f ? d / len : d;
}

glm::vec3 JoystickController::WorldDirection() const {
  // With a turn of 90 degrees, c is 0 and s is 1, so stick up (0, 1) becomes world (1, 0, 0).
  const float turn = glm::radians(steeringTurn);
  const float c = std::cos(turn), s = std::sin(turn);
  // A turn by θ about +y takes forward (+z) towards +x.
  return {direction.x * c + direction.y * s, 0.f, -direction.x * s + direction.y * c};
}

void JoystickController::OnUpdate() {
  direction = ReadDirection();
  SceneObject* moved = target.Get();
  // Leaving on zero input keeps the last facing and spares normalize below a zero-length vector.
  if (!moved || direction == glm::vec2(0.f)) return;

  const glm::vec3 dir = WorldDirection();
  const float dt = Time::deltaTime();
  const glm::vec3 delta = dir * speed * dt;
  if (auto* capsule = moved->GetComponent<CharacterCapsule>(); capsule && capsule->IsActiveAndEnabled())
    capsule->Move(delta);
  else
    moved->GetTransform().Translate(delta);

  Transform& t = moved->GetTransform();
  const glm::quat facing = glm::quatLookAtLH(glm::normalize(dir), glm::vec3(0, 1, 0));
  if (turnSpeed <= 0.f) {
    t.SetRotation(facing);
    return;
  }
  const glm::quat from = t.Rotation();
  // A quaternion and its negative are the same rotation, hence abs; the clamp keeps rounding from
  // pushing acos out of range.
  const float angle = glm::degrees(std::acos(std::clamp(std::abs(glm::dot(from, facing)), 0.f, 1.f)) * 2.f);
  const float step = turnSpeed * dt;
  // At 360 degrees per second and dt 0.02 the step is 7.2, so a 90 degree gap is closed by 0.08 of
  // itself.
  t.SetRotation(angle <= step ? facing : glm::slerp(from, facing, step / angle));
}

void JoystickController::OnLateUpdate() {
  if (!cameraControlOn) return;
  SceneObject* cam = cameraObject.Get();
  SceneObject* followed = target.Get();
  if (!cam || !followed) return;
  const glm::vec3 p = followed->GetTransform().Position();
  Transform& ct = cam->GetTransform();
  // Position comes first because the look direction depends on it. The offsets are in world axes
  // and do not turn with the target.
  ct.SetPosition(p + followOffset);
  ct.LookAt(p + lookAtOffset);
}

}  // namespace platform
