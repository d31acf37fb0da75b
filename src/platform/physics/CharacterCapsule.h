#pragma once
#include <glm/vec3.hpp>

#include "platform/physics/Collider.h"
#include "platform/physics/CollisionFlags.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RaycastHit.h"

namespace platform {

/// The movement capsule of a character: an upright capsule (its axis stays on world up
/// whatever the object's rotation) that moves its object by sweeping and sliding along the
/// solid colliders of other objects. It is a collider itself, found by queries on its object's
/// layer while enabled; disabled, it is out of the world and every query.
///
/// Solid means: not a trigger, on a layer of `collisionMask`, and not on this object or its
/// descendants. There is no gravity: a move goes where it is told and stops at what is in the
/// way. The capsule has no position of its own, it is wherever its object is: setting the
/// object's position teleports it (disabled or not), and the next move starts from there.
/// A capsule that starts a move overlapping a solid can leave it but not go deeper.
class CharacterCapsule : public Collider {
 public:
  /// Radius in local units (scaled by the larger of the object's X and Z world scale).
  float radius = 0.5f;
  /// Length from end to end, caps included, in local units (scaled by the Y world scale).
  float height = 2.f;
  /// Gap kept between the capsule and what it touches, in world units.
  float skinWidth = 0.01f;
  /// Highest ledge a sideways move climbs onto, in world units; 0 turns stepping off.
  float stepOffset = 0.3f;
  /// Steepest ground it stands on and walks up, in degrees from flat; steeper acts as a wall.
  float slopeLimit = 45.f;
  /// Layers whose colliders block the capsule.
  LayerMask collisionMask = LayerMask::All();

  CharacterCapsule() = default;
  CharacterCapsule(const CharacterCapsule& other);

  /// Moves the object by `delta` world units as far as solids let it, ending a skin short of
  /// them and sliding along them (three sweeps at most, plus a step up onto a ledge no higher
  /// than `stepOffset` when a wall stops it). Returns what it ran into. Disabled or inactive:
  /// no move, None (and one log line).
  CollisionFlags Move(glm::vec3 delta);

  /// What the last Move ran into.
  CollisionFlags Flags() const { return lastFlags; }
  /// The last Move ran into ground it can stand on. A level sideways move over a floor runs
  /// into nothing; give moves a small downward part to keep this true while walking.
  bool IsGrounded() const { return HasFlags(lastFlags, CollisionFlags::Below); }

  ColliderShape Shape() const override;

 protected:
  void OnEnable() override;

 private:
  struct Phase;
  struct Geometry;
  struct Route;
  Route Travel(const Geometry& g, glm::vec3 delta, float lift) const;
  Phase Sweep(const Geometry& g, glm::vec3 offset, glm::vec3 delta, int sweeps, bool slide,
              RaycastHit* lastHit = nullptr) const;
  bool StandsOn(const Geometry& g, const RaycastHit& landing, glm::vec3 acrossDir) const;
  CollisionFlags Classify(glm::vec3 normal) const;
  /// Cosine of the slope limit: normals with at least this much up are ground.
  float WalkableCos() const;

  CollisionFlags lastFlags = CollisionFlags::None;
  bool warnedInactive = false;
};

}  // namespace platform
