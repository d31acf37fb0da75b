/*
 * Describes the capsule to the physics world with radius and full height passed unscaled.
 */
#include "platform/physics/CapsuleCollider.h"

namespace platform {

ColliderShape CapsuleCollider::Shape() const {
  ColliderShape shape;
  shape.kind = ColliderShape::Kind::Capsule;
  shape.radius = radius;
  shape.height = height;
  shape.center = center;
  return shape;
}

}  // namespace platform
