#pragma once
#include "platform/physics/Collider.h"

namespace platform {

/// A sphere. Its radius is scaled by the largest axis of the object's world scale, so it
/// stays a sphere under any scale.
class SphereCollider : public Collider {
 public:
  /// Radius in local units (before the object's scale); must be positive.
  float radius = 0.5f;

  ColliderShape Shape() const override;
};

}  // namespace platform
