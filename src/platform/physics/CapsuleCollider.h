#pragma once
#include "platform/physics/Collider.h"

namespace platform {

/// A capsule along its object's local Y axis, turned with the object. The height is scaled by
/// the object's world Y scale and the radius by the larger of its X and Z scales.
class CapsuleCollider : public Collider {
 public:
  /// Radius in local units (before the object's scale); must be positive.
  float radius = 0.5f;
  /// Length from end to end, caps included, in local units; below 2 × radius it is a sphere.
  float height = 2.f;

  ColliderShape Shape() const override;
};

}  // namespace platform
