/*
 * Stateless forwarding of game queries to the given scene's PhysicsWorld, which checks the input
 * and syncs colliders before searching.
 */
#include "platform/physics/Physics.h"

#include "platform/scene/Scene.h"

namespace platform {

std::vector<Collider*> Physics::OverlapSphere(Scene& scene, glm::vec3 center, float radius,
                                              LayerMask mask, QueryTriggers triggers) {
  return scene.Service<PhysicsWorld>().OverlapSphere(center, radius, mask, triggers);
}

void Physics::OverlapSphere(Scene& scene, glm::vec3 center, float radius, std::vector<Collider*>& out,
                            LayerMask mask, QueryTriggers triggers) {
  // `out` is cleared even when the query is refused, so no old results survive.
  scene.Service<PhysicsWorld>().OverlapSphere(center, radius, out, mask, triggers);
}

bool Physics::Raycast(Scene& scene, glm::vec3 origin, glm::vec3 direction, float maxDistance,
                      LayerMask mask, RaycastHit* hit, QueryTriggers triggers) {
  // Direction is normalised there: (0,0,5) with `maxDistance` 10 reaches 10 units, not 50. `hit`
  // is written only on true.
  return scene.Service<PhysicsWorld>().Raycast(origin, direction, maxDistance, mask, hit, triggers);
}

}  // namespace platform
