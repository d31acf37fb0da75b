#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/physics/LayerMask.h"
#include "platform/physics/QueryTriggers.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/SceneService.h"

namespace platform {

class Collider;
class SceneObject;

/// An upright capsule swept along a straight line (CharacterCapsule's movement, or a game's
/// own "would this fit" test). Lengths in world units.
struct CapsuleSweep {
  /// World centre of the capsule at the start.
  glm::vec3 center{0.f};
  float radius = 0.5f;
  /// End to end, caps included.
  float height = 2.f;
  /// Need not be unit length; a zero direction sweeps nothing.
  glm::vec3 direction{0.f, 0.f, 1.f};
  float distance = 0.f;
  LayerMask mask = LayerMask::All();
  QueryTriggers triggers = QueryTriggers::Collide;
  /// Colliders on this object and its descendants are not hit (the mover's own).
  const SceneObject* ignore = nullptr;
};

/// The scene's collision world: every collider in it, and the queries over them. Collision
/// only; nothing falls or bounces. Made by scene.Service<PhysicsWorld>(); lives and dies with
/// its scene.
///
/// Placement: each query first brings every collider up to its object's current world
/// position, rotation, scale and shape settings, so a query sees whatever game code moved
/// earlier in the same frame. Nothing is synchronised between queries.
///
/// Layers: a collider is on its object's Layer(); a query's mask alone decides which layers
/// it sees, read at query time (SetLayer takes effect at once).
class PhysicsWorld : public SceneService {
 public:
  /// Rays longer than this (or infinite) are cut to it, in world units.
  static constexpr float kMaxRayDistance = 100000.f;

  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld() override;

  /// Colliders whose shape overlaps the sphere (touching counts), each once, in the order the
  /// colliders first joined the world (creation order for colliders made enabled on active
  /// objects; leaving and rejoining keeps the place). Pointers valid within the calling
  /// stack. A radius of 0 or less finds nothing.
  std::vector<Collider*> OverlapSphere(glm::vec3 center, float radius,
                                       LayerMask mask = LayerMask::All(),
                                       QueryTriggers triggers = QueryTriggers::Collide);
  /// The same into `out` (cleared first), so a caller asking every few frames keeps one buffer.
  void OverlapSphere(glm::vec3 center, float radius, std::vector<Collider*>& out, LayerMask mask = LayerMask::All(),
                     QueryTriggers triggers = QueryTriggers::Collide);

  /// Closest collider along the ray within `maxDistance` world units, filling `hit` if given.
  /// A shape that contains the origin is not hit (the ray leaves it without crossing its
  /// surface inwards). A zero direction or a distance of 0 or less hits nothing.
  bool Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
               LayerMask mask = LayerMask::All(), RaycastHit* hit = nullptr,
               QueryTriggers triggers = QueryTriggers::Collide);

  /// First collider that the swept capsule runs into, filling `hit` (distance travelled until
  /// touching, contact point, normal of the surface hit). Only surfaces the sweep goes into
  /// count: running along one (within 0.06°) or away from one it overlaps is no hit, going
  /// deeper into one it overlaps is a hit at distance 0.
  bool SweepCapsule(const CapsuleSweep& sweep, RaycastHit* hit = nullptr);

  /// Colliders in the world now.
  std::size_t ColliderCount() const;

 private:
  friend class Collider;
  struct Impl;

  /// Called by a collider when it becomes enabled on an active object / stops being so.
  void Add(Collider& collider);
  void Remove(Collider& collider);
  void SyncAll();

  std::unique_ptr<Impl> impl;
};

}  // namespace platform
