#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/QueryTriggers.h"
#include "platform/physics/RaycastHit.h"

namespace platform {

class Collider;
class Scene;

/// The physics queries for game code, on a scene's PhysicsWorld (see there for the rules).
class Physics {
 public:
  /// Colliders overlapping the sphere (centre and radius in world units), each once, in the
  /// world's join order. Pointers valid within the calling stack.
  static std::vector<Collider*> OverlapSphere(Scene& scene, glm::vec3 center, float radius,
                                              LayerMask mask = LayerMask::All(),
                                              QueryTriggers triggers = QueryTriggers::Collide);
  /// The same into `out` (cleared first): no allocation once `out` has grown to the answer.
  static void OverlapSphere(Scene& scene, glm::vec3 center, float radius, std::vector<Collider*>& out,
                            LayerMask mask = LayerMask::All(), QueryTriggers triggers = QueryTriggers::Collide);
  /// Closest hit within `maxDistance` world units; a shape containing the origin is not hit.
  static bool Raycast(Scene& scene, glm::vec3 origin, glm::vec3 direction,
                      float maxDistance = PhysicsWorld::kMaxRayDistance,
                      LayerMask mask = LayerMask::All(), RaycastHit* hit = nullptr,
                      QueryTriggers triggers = QueryTriggers::Collide);
};

}  // namespace platform
