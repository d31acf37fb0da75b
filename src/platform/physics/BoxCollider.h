#pragma once
#include <glm/vec3.hpp>

#include "platform/physics/Collider.h"

namespace platform {

/// A box turned with its object. Each side is scaled by the object's world scale on its axis.
class BoxCollider : public Collider {
 public:
  /// Side lengths in local units (before the object's scale); each must be positive.
  glm::vec3 size{1.f};

  ColliderShape Shape() const override;
};

}  // namespace platform
