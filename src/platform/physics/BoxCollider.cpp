/*
 * Describes the box to the physics world, halving side lengths into half extents.
 */
#include "platform/physics/BoxCollider.h"

namespace platform {

ColliderShape BoxCollider::Shape() const {
  ColliderShape shape;
  shape.kind = ColliderShape::Kind::Box;
  shape.halfExtents = size * 0.5f;
  shape.center = center;
  return shape;
}

}  // namespace platform
