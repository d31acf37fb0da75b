/*
 * Turns one pointer's position into a direction and moves the handle to show it. A press claims
 * the stick by storing the pointer id, drags from that id steer it, and its release or a disable
 * resets it. When sharing is on, Steer and Reset also publish or withdraw the direction in Input.
 */
#include "platform/input/Joystick.h"

#include <algorithm>
#include <string>

#include <glm/geometric.hpp>

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiRect.h"

namespace platform {

UiRect* Joystick::Background() const {
  if (UiRect* b = background.Get()) return b;
  return Object().GetComponent<UiRect>();
}

float Joystick::GetAxis(std::string_view axisName) const {
  if (sharesInputAxes && !IsHeld() && (axisName == "Horizontal" || axisName == "Vertical"))
    return Input::GetAxis(axisName);
  if (axisName == "Horizontal") return direction.x;
  if (axisName == "Vertical") return direction.y;
  Log::Write("Joystick: no axis named '" + std::string(axisName) + "' (reads 0)");
  return 0.f;
}

void Joystick::OnPointerDown(const PointerEventData& e) {
  if (IsHeld()) return;
  pointerId = e.pointerId;
  Steer(e.position);
}

void Joystick::OnDrag(const PointerEventData& e) {
  if (e.pointerId == pointerId) Steer(e.position);
}

void Joystick::OnPointerUp(const PointerEventData& e) {
  if (e.pointerId == pointerId) Reset();
}

void Joystick::Steer(glm::vec2 screenPosition) {
  UiRect* b = Background();
  const std::optional<Rect2D> box = b ? b->ScreenRect() : std::nullopt;
  // A 200 by 100 box gives radius 50: a pointer 30 right of centre reads 0.6, and one 80 right
  // reads 1.6, cut to 1. Without a box the radius is 0 and the division is skipped.
  const float radius = box ? std::min(box->Width(), box->Height()) * 0.5f : 0.f;
  if (radius <= 0.f) {
    direction = glm::vec2(0.f);
  } else {
    glm::vec2 d = (screenPosition - box->Center()) / radius;
    const float length = glm::length(d);
    if (length > 1.f) d /= length;
    // Values past the dead zone are not rescaled: with 0.2, an offset of 0.21 reads 0.21.
    direction = length < std::clamp(deadZone, 0.f, 1.f) ? glm::vec2(0.f) : d;
  }
  if (sharesInputAxes) Input::SetPointerStick(direction);
  PlaceHandle();
}

void Joystick::Reset() {
  // Only a stick that was held gives the axes back: another one may hold them.
  if (sharesInputAxes && IsHeld()) Input::SetPointerStick(std::nullopt);
  // Cleared only after the check above, since IsHeld reads it.
  pointerId = -1;
  direction = glm::vec2(0.f);
  PlaceHandle();
}

void Joystick::PlaceHandle() {
  UiRect* h = handle.Get();
  UiRect* b = Background();
  if (!h || !b) return;
  const glm::vec2 size = b->Size();
  h->SetAnchoredPosition(direction * (std::min(size.x, size.y) * 0.5f * handleRange));
}

}  // namespace platform
