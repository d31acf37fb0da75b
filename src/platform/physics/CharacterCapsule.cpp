#include "platform/physics/CharacterCapsule.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace platform {

namespace {
// Moves shorter than this are noise from the previous sweep and are dropped.
constexpr float kMinMove = 1e-6f;
// A surface met almost edge-on would make the skin back-off unbounded; this caps it at
// ten skins along the move.
constexpr float kMinApproach = 0.1f;
// A step must gain at least this much ground over the blocked move to be taken.
constexpr float kMinStepGain = 1e-4f;
// Radius of the probe that looks at the ground under a step's landing point.
constexpr float kProbeRadius = 1e-3f;

bool IsFinite(const glm::vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

// The capsule in world units at the start of a move.
struct CharacterCapsule::Geometry {
  PhysicsWorld* world = nullptr;
  glm::vec3 center{0.f};
  float radius = 0.f;
  float height = 0.f;
};

struct CharacterCapsule::Phase {
  glm::vec3 moved{0.f};
  CollisionFlags flags = CollisionFlags::None;
};

// One way through a move: up, across, down.
struct CharacterCapsule::Route {
  glm::vec3 moved{0.f};
  CollisionFlags flags = CollisionFlags::None;
  CollisionFlags acrossFlags = CollisionFlags::None;
  float lifted = 0.f;  // height gained beyond the move's own rise
  float gain = 0.f;    // progress along the sideways part of the move
  RaycastHit landing;  // what the way down met (no collider: nothing)
};

CharacterCapsule::CharacterCapsule(const CharacterCapsule& other)
    : Collider(other),
      radius(other.radius),
      height(other.height),
      skinWidth(other.skinWidth),
      stepOffset(other.stepOffset),
      slopeLimit(other.slopeLimit),
      collisionMask(other.collisionMask) {}

ColliderShape CharacterCapsule::Shape() const {
  ColliderShape shape;
  shape.kind = ColliderShape::Kind::Capsule;
  shape.radius = radius;
  shape.height = height;
  shape.center = center;
  shape.upright = true;
  return shape;
}

void CharacterCapsule::OnEnable() {
  warnedInactive = false;
  Collider::OnEnable();
}

float CharacterCapsule::WalkableCos() const {
  return std::cos(glm::radians(std::clamp(slopeLimit, 0.f, 90.f)));
}

CollisionFlags CharacterCapsule::Classify(glm::vec3 n) const {
  const float walkable = WalkableCos();
  if (n.y >= walkable && n.y > 0.f) return CollisionFlags::Below;
  if (n.y <= -walkable && n.y < 0.f) return CollisionFlags::Above;
  return CollisionFlags::Sides;
}

// Up to `sweeps` sweeps from `offset` along what is left of `delta`. After each hit the
// capsule stops one skin short of the surface (measured along its normal, so it ends flush
// with the skin whatever the angle) and, if `slide`, keeps only the part of the rest that runs
// along the surface. Surfaces too steep to stand on slide as if vertical, so a sideways
// move never climbs them.
CharacterCapsule::Phase CharacterCapsule::Sweep(const Geometry& g, glm::vec3 offset,
                                                glm::vec3 delta, int sweeps, bool slide,
                                                RaycastHit* lastHit) const {
  Phase phase;
  const float walkable = WalkableCos();
  const float skin = std::max(skinWidth, 0.f);
  glm::vec3 remaining = delta;
  for (int i = 0; i < sweeps; ++i) {
    const float length = glm::length(remaining);
    if (length < kMinMove) break;
    const glm::vec3 dir = remaining / length;
    CapsuleSweep sweep;
    sweep.center = g.center + offset + phase.moved;
    sweep.radius = g.radius;
    sweep.height = g.height;
    sweep.direction = dir;
    sweep.distance = length;
    sweep.mask = collisionMask;
    sweep.triggers = QueryTriggers::Ignore;
    sweep.ignore = &Object();
    RaycastHit hit;
    if (!g.world->SweepCapsule(sweep, &hit)) {
      phase.moved += remaining;
      break;
    }
    phase.flags |= Classify(hit.normal);
    if (lastHit) *lastHit = hit;
    const float approach = std::max(-glm::dot(dir, hit.normal), kMinApproach);
    // Closer than a skin already (an edge's normal set the last gap): back off, by a skin at most.
    const float travel = std::clamp(hit.distance - skin / approach, -skin, hit.distance);
    phase.moved += dir * travel;
    if (!slide) break;
    remaining = dir * (length - travel);
    glm::vec3 n = hit.normal;
    if (n.y < walkable) {
      const glm::vec3 flat(n.x, 0.f, n.z);
      if (glm::length(flat) > 1e-4f) n = glm::normalize(flat);
    }
    const float into = glm::dot(remaining, n);
    if (into < 0.f) remaining -= into * n;
    // In a corner the second surface turns the rest back against the first; stop there.
    if (glm::dot(remaining, delta) <= 0.f) break;
  }
  return phase;
}

// Up (by the move's rise plus `lift`), across with sliding, then down by the move's fall plus
// whatever the way up and across gained in height: vertical parts go straight, so nothing
// slides down a slope without gravity, and riding up a ramp or over a bump settles back onto
// the surface instead of floating.
CharacterCapsule::Route CharacterCapsule::Travel(const Geometry& g, glm::vec3 delta,
                                                 float lift) const {
  const glm::vec3 up(0.f, 1.f, 0.f);
  const float rise = std::max(delta.y, 0.f);
  const glm::vec3 across(delta.x, 0.f, delta.z);
  Route route;
  const Phase upPhase = Sweep(g, {}, up * (rise + lift), 1, false);
  route.moved = upPhase.moved;
  route.flags = upPhase.flags;
  route.lifted = upPhase.moved.y - rise;
  const Phase acrossPhase = Sweep(g, route.moved, across, 3, true);
  route.moved += acrossPhase.moved;
  route.flags |= acrossPhase.flags;
  route.acrossFlags = acrossPhase.flags;
  const float length = glm::length(across);
  route.gain = length > 0.f ? glm::dot(acrossPhase.moved, across / length) : 0.f;
  const float drop = std::max(-delta.y, 0.f) + std::max(route.lifted, 0.f) +
                     std::max(acrossPhase.moved.y, 0.f);
  const Phase downPhase = Sweep(g, route.moved, -up * drop, 1, false, &route.landing);
  route.moved += downPhase.moved;
  route.flags |= downPhase.flags;
  return route;
}

// A step that comes down on a ledge's rounded edge sees a slanted normal, as a steep slope
// does; what lies just past the contact point tells them apart. A thin probe (it must skip
// this object's own colliders, so it is a sweep, not a ray) drops onto the surface there.
bool CharacterCapsule::StandsOn(const Geometry& g, const RaycastHit& landing,
                                glm::vec3 acrossDir) const {
  const float walkable = WalkableCos();
  if (landing.normal.y >= walkable) return true;
  const float inset = 2.f * std::max(skinWidth, kProbeRadius);
  CapsuleSweep probe;
  probe.center = landing.point + acrossDir * inset + glm::vec3(0.f, stepOffset, 0.f);
  probe.radius = kProbeRadius;
  probe.height = 0.f;
  probe.direction = {0.f, -1.f, 0.f};
  probe.distance = stepOffset + 2.f * inset;
  probe.mask = collisionMask;
  probe.triggers = QueryTriggers::Ignore;
  probe.ignore = &Object();
  RaycastHit ground;
  return g.world->SweepCapsule(probe, &ground) && ground.normal.y >= walkable;
}

CollisionFlags CharacterCapsule::Move(glm::vec3 delta) {
  if (!IsActiveAndEnabled() || !InWorld()) {
    if (!warnedInactive)
      Log::Write("CharacterCapsule::Move on '" + Object().Path() +
                 "' ignored: the capsule is disabled or its object inactive");
    warnedInactive = true;
    lastFlags = CollisionFlags::None;
    return lastFlags;
  }
  if (!IsFinite(delta)) {
    Log::Write("CharacterCapsule::Move on '" + Object().Path() + "': the move is not finite; ignored");
    lastFlags = CollisionFlags::None;
    return lastFlags;
  }

  Transform& t = GetTransform();
  const glm::vec3 scale = glm::abs(t.LossyScale());
  Geometry g;
  g.world = &GetScene().Service<PhysicsWorld>();
  g.center = t.TransformPoint(center);
  // Same scaling as the collider's own shape in the world.
  g.radius = radius * std::max(scale.x, scale.z);
  g.height = height * scale.y;

  // Blocked sideways: try again from `stepOffset` higher, come back down onto the ledge, and
  // keep that if it got further and stands on something no higher than the step.
  const Route plain = Travel(g, delta, 0.f);
  Route result = plain;
  const glm::vec3 across(delta.x, 0.f, delta.z);
  if (stepOffset > 0.f && HasFlags(plain.acrossFlags, CollisionFlags::Sides) &&
      glm::length(across) > kMinMove) {
    const Route stepped = Travel(g, delta, stepOffset);
    const float bottom = g.center.y - std::max(0.5f * g.height, g.radius);
    const float highestStep = bottom + std::max(delta.y, 0.f) + stepOffset + std::max(skinWidth, 0.f);
    const bool landsWell =
        !stepped.landing.collider ||
        (stepped.landing.point.y <= highestStep &&
         StandsOn(g, stepped.landing, glm::normalize(across)));
    if (stepped.lifted > kMinMove && stepped.gain > plain.gain + kMinStepGain && landsWell)
      result = stepped;
  }

  t.SetPosition(t.Position() + result.moved);
  lastFlags = result.flags;
  return lastFlags;
}

}  // namespace platform
