#pragma once
#include <cstdint>

#include <glm/vec3.hpp>

#include "platform/physics/ColliderShape.h"
#include "platform/scene/Component.h"

namespace platform {

class PhysicsWorld;
struct PhysicsBody;

/// Base of the colliders: a shape on its scene object's physics layer that queries find.
/// A collider is in its scene's PhysicsWorld while it is enabled on an object active in the
/// hierarchy, and out of it otherwise (disabled, deactivated, destroyed). It follows its
/// object's world position, rotation and scale; queries see the object where it is at the
/// time of the query. A copy has the same settings and its own place in the world.
class Collider : public Component {
 public:
  /// A trigger is found by queries (unless they skip triggers) but never blocks movement.
  bool isTrigger = false;
  /// Centre of the shape relative to the object, in the object's local units.
  glm::vec3 center{0.f};

  ~Collider() override;

  /// True while the collider is in its scene's physics world.
  bool InWorld() const { return body != nullptr; }
  /// The shape as the world builds it from the current settings (local units, unscaled).
  virtual ColliderShape Shape() const = 0;

 protected:
  Collider() = default;
  Collider(const Collider& other);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world = nullptr;
  PhysicsBody* body = nullptr;
  // Position in the world's query order: given when the collider first joins, kept after.
  std::uint64_t joinOrder = 0;
};

}  // namespace platform
