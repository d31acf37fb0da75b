#include "combat/FieldOfView.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

namespace {

constexpr float kSearchInterval = 0.2f;
// Rounding puts a candidate placed exactly on the cone's edge a hair inside or outside it;
// within this many degrees of the edge it counts as on it, and so is not seen.
constexpr double kEdgeDegrees = 1e-4;

// The unsigned angle in degrees, in double from the raw offset (no float normalising first).
// Two directions of which one is zero (a candidate standing on the apex) count as 0 degrees apart.
double AngleBetween(glm::vec3 a, glm::vec3 b) {
  const double la = std::sqrt(static_cast<double>(glm::dot(a, a)));
  const double lb = std::sqrt(static_cast<double>(glm::dot(b, b)));
  if (la * lb < 1e-15) return 0.0;
  const double dot = static_cast<double>(a.x) * b.x + static_cast<double>(a.y) * b.y +
                     static_cast<double>(a.z) * b.z;
  return glm::degrees(std::acos(std::clamp(dot / (la * lb), -1.0, 1.0)));
}

}  // namespace

void FieldOfView::OnStart() { StartRoutine(FindTargetsWithDelay(kSearchInterval)); }

platform::Routine FieldOfView::FindTargetsWithDelay(float delay) {
  for (;;) {
    co_await platform::WaitSeconds{delay};
    FindVisibleTargets();
  }
}

void FieldOfView::FindVisibleTargets() {
  visibleTargets.clear();
  const platform::Transform& self = GetTransform();
  const glm::vec3 origin = self.Position();
  const glm::vec3 forward = self.Forward();
  platform::Physics::OverlapSphere(GetScene(), origin, viewRadius, overlaps, targetMask);
  for (platform::Collider* collider : overlaps) {
    platform::SceneObject& candidate = collider->Object();
    const glm::vec3 offset = candidate.GetTransform().Position() - origin;
    const float distance = glm::length(offset);
    const glm::vec3 dir = distance > 0.f ? offset / distance : glm::vec3(0.f);
    if (!(AngleBetween(forward, offset) < static_cast<double>(viewAngle) / 2.0 - kEdgeDegrees)) continue;
    // A candidate on the apex has no direction to look along; nothing can stand in between.
    if (distance > 0.f && platform::Physics::Raycast(GetScene(), origin, dir, distance, obstacleMask)) continue;
    visibleTargets.emplace_back(candidate);
  }
  target = visibleTargets.empty() ? platform::Ref<platform::SceneObject>() : visibleTargets.front();
}

glm::vec3 FieldOfView::DirFromAngle(float angleInDegrees, bool angleIsGlobal) const {
  if (!angleIsGlobal) angleInDegrees += GetTransform().EulerAngles().y;
  const float a = glm::radians(angleInDegrees);
  return {std::sin(a), 0.f, std::cos(a)};
}
