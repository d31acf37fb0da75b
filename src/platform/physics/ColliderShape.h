#pragma once
#include <glm/vec3.hpp>

namespace platform {

/// A collider's shape in its object's local units, before the object's world scale. Colliders
/// describe themselves with it; the physics world scales it and builds the collision shape.
struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule };
  Kind kind = Kind::Box;
  /// Box: half the side lengths.
  glm::vec3 halfExtents{0.5f};
  /// Sphere and capsule radius.
  float radius = 0.5f;
  /// Capsule length from end to end, caps included (at least 2 × radius).
  float height = 2.f;
  /// Offset of the shape's centre from the object's origin, in local units.
  glm::vec3 center{0.f};
  /// Keep the axis along world up whatever the object's rotation (movement capsules).
  bool upright = false;

  friend bool operator==(const ColliderShape&, const ColliderShape&) = default;
};

}  // namespace platform
