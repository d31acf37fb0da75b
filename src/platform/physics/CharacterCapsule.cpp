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

CollisionFlags CharacterCapsule::Classify(glm::vec3 n) const {
  const float walkable = std::cos(glm::radians(std::clamp(slopeLimit, 0.f, 90.f)));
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
  const float walkable = std::cos(glm::radians(std::clamp(slopeLimit, 0.f, 90.f)));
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
    const float travel = std::clamp(hit.distance - skin / approach, 0.f, hit.distance);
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

// A step that comes down on a ledge's rounded edge sees a slanted normal, as a steep slope
// does; what lies just past the contact point tells them apart. A thin probe (it must skip
// this object's own colliders, so it is a sweep, not a ray) drops onto the surface there.
bool CharacterCapsule::StandsOn(const Geometry& g, const RaycastHit& landing,
                                glm::vec3 acrossDir) const {
  const float walkable = std::cos(glm::radians(std::clamp(slopeLimit, 0.f, 90.f)));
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

  const float rise = std::max(delta.y, 0.f);
  const float fall = std::max(-delta.y, 0.f);
  const glm::vec3 across(delta.x, 0.f, delta.z);
  const glm::vec3 up(0.f, 1.f, 0.f);

  // Up, across, down: vertical parts go straight (no sliding down slopes without gravity).
  Phase plain = Sweep(g, {}, up * rise, 1, false);
  const Phase plainAcross = Sweep(g, plain.moved, across, 3, true);
  plain.moved += plainAcross.moved;
  plain.flags |= plainAcross.flags;
  const Phase plainDown = Sweep(g, plain.moved, -up * fall, 1, false);
  plain.moved += plainDown.moved;
  plain.flags |= plainDown.flags;
  Phase result = plain;

  // Blocked sideways: try again from `stepOffset` higher and come back down onto the ledge.
  if (stepOffset > 0.f && HasFlags(plainAcross.flags, CollisionFlags::Sides)) {
    const float acrossLength = glm::length(across);
    const glm::vec3 acrossDir = across / acrossLength;
    Phase stepped = Sweep(g, {}, up * (rise + stepOffset), 1, false);
    const float climbed = stepped.moved.y - rise;
    if (climbed > kMinMove) {
      const Phase steppedAcross = Sweep(g, stepped.moved, across, 3, true);
      stepped.moved += steppedAcross.moved;
      stepped.flags |= steppedAcross.flags;
      RaycastHit landing;
      const Phase steppedDown =
          Sweep(g, stepped.moved, -up * (climbed + fall), 1, false, &landing);
      stepped.moved += steppedDown.moved;
      stepped.flags |= steppedDown.flags;
      const bool gains = glm::dot(steppedAcross.moved, acrossDir) >
                         glm::dot(plainAcross.moved, acrossDir) + kMinStepGain;
      if (gains && (!landing.collider || StandsOn(g, landing, acrossDir))) result = stepped;
    }
  }

  t.SetPosition(t.Position() + result.moved);
  lastFlags = result.flags;
  return lastFlags;
}

}  // namespace platform
