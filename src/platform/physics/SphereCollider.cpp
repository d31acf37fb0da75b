/*
 * Copies radius and center afresh on each call, unscaled, because PhysicsWorld applies the scale.
 */
#include "platform/physics/SphereCollider.h"

namespace platform {

ColliderShape SphereCollider::Shape() const {
  ColliderShape shape;
  shape.kind = ColliderShape::Kind::Sphere;
  shape.radius = radius;
  shape.center = center;
  return shape;
}

}  // namespace platform
