#pragma once
#include <glm/vec3.hpp>

namespace platform {

class Collider;

/// What a ray or sweep hit first. `collider` is valid within the calling stack only (hold a
/// Ref<Collider> across frames).
struct RaycastHit {
  /// World point of the hit, in world units (for a sweep: the touching point).
  glm::vec3 point{0.f};
  /// Unit surface normal of the hit collider at `point`, facing the ray.
  glm::vec3 normal{0.f};
  /// Distance from the origin along the direction, in world units.
  float distance = 0.f;
  Collider* collider = nullptr;
};

}  // namespace platform
