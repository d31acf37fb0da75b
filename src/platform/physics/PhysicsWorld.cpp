#include "platform/physics/PhysicsWorld.h"

#include <btBulletCollisionCommon.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace platform {

namespace {

// Smaller than this a shape degenerates in the narrow phase; bad sizes are raised to it.
constexpr float kMinExtent = 1e-4f;
// Bullet rounds box edges by the margin; a small one keeps edge hits close to the true box.
constexpr float kBoxMargin = 0.01f;
// Cosine under which a sweep counts as running along a surface rather than into it (0.06°).
constexpr float kGrazing = 1e-3f;
// Bullet mixes group and mask both ways; every bit set lets our own filter alone decide.
constexpr int kAllGroups = -1;

btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

bool IsFinite(const glm::vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool IsFinite(const glm::quat& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

std::string Describe(const Collider& c) {
  return std::string(c.TypeName()) + " on '" + c.Object().Path() + "'";
}

// The shape in world units, as Bullet is to build it.
struct ScaledShape {
  ColliderShape::Kind kind = ColliderShape::Kind::Box;
  glm::vec3 halfExtents{0.f};
  float radius = 0.f;
  float cylinder = 0.f;  // capsule length between the caps' centres
  friend bool operator==(const ScaledShape&, const ScaledShape&) = default;
};

float Positive(float value, bool& clamped) {
  if (std::isfinite(value) && value >= kMinExtent) return value;
  clamped = true;
  return kMinExtent;
}

// Box sides scale per axis; a sphere keeps its roundness with the largest axis; a capsule
// takes its length from Y and its radius from the larger of X and Z.
ScaledShape Scale(const ColliderShape& local, glm::vec3 scale, bool& clamped) {
  scale = glm::abs(scale);
  ScaledShape s;
  s.kind = local.kind;
  switch (local.kind) {
    case ColliderShape::Kind::Box:
      s.halfExtents = {Positive(local.halfExtents.x * scale.x, clamped),
                       Positive(local.halfExtents.y * scale.y, clamped),
                       Positive(local.halfExtents.z * scale.z, clamped)};
      break;
    case ColliderShape::Kind::Sphere:
      s.radius = Positive(local.radius * std::max({scale.x, scale.y, scale.z}), clamped);
      break;
    case ColliderShape::Kind::Capsule: {
      s.radius = Positive(local.radius * std::max(scale.x, scale.z), clamped);
      const float height = local.height * scale.y;
      if (!std::isfinite(height)) clamped = true;
      s.cylinder = std::isfinite(height) ? std::max(0.f, height - 2.f * s.radius) : 0.f;
      break;
    }
  }
  return s;
}

std::unique_ptr<btConvexShape> Build(const ScaledShape& s) {
  switch (s.kind) {
    case ColliderShape::Kind::Box: {
      auto box = std::make_unique<btBoxShape>(ToBt(s.halfExtents));
      const float smallest = std::min({s.halfExtents.x, s.halfExtents.y, s.halfExtents.z});
      box->setMargin(std::min(kBoxMargin, 0.25f * smallest));
      return box;
    }
    case ColliderShape::Kind::Sphere:
      return std::make_unique<btSphereShape>(s.radius);
    case ColliderShape::Kind::Capsule:
      return std::make_unique<btCapsuleShape>(s.radius, s.cylinder);
  }
  return nullptr;
}

}  // namespace

// A collider's Bullet side. Lives in the world while the collider is in it.
struct PhysicsBody {
  Collider* collider = nullptr;
  btCollisionObject object;
  std::unique_ptr<btConvexShape> shape;
  ScaledShape built;
  glm::vec3 origin{0.f};
  glm::quat rotation{1.f, 0.f, 0.f, 0.f};
  bool warnedShape = false;
  bool warnedPlacement = false;
};

struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  // No simulation step ever asks for overlapping pairs, so none are kept.
  btNullPairCache pairCache;
  btDbvtBroadphase broadphase{&pairCache};
  btCollisionWorld world{&dispatcher, &broadphase, &config};
  std::vector<std::unique_ptr<PhysicsBody>> bodies;
  std::uint64_t nextJoinOrder = 0;
  std::vector<PhysicsBody*> overlapFound;  // the overlap query's scratch, reused

  Impl() { broadphase.m_deferedcollide = true; }

  // Brings one body to its collider's current settings and its object's current placement.
  void Sync(PhysicsBody& body, bool inWorld) {
    Collider& c = *body.collider;
    const Transform& t = c.GetTransform();
    const ColliderShape local = c.Shape();
    const glm::mat4 m = t.WorldMatrix();
    const glm::vec3 origin = glm::vec3(m * glm::vec4(local.center, 1.f));
    const glm::quat rotation = local.upright ? glm::quat(1.f, 0.f, 0.f, 0.f) : t.Rotation();
    bool clamped = false;
    const ScaledShape scaled = Scale(local, t.LossyScale(), clamped);

    bool changed = false;
    if (!body.shape || !(scaled == body.built)) {
      if (clamped && !body.warnedShape)
        Log::Write(Describe(c) + ": a size or radius is not positive after scaling; using " +
                   std::to_string(kMinExtent));
      body.warnedShape = clamped;
      auto shape = Build(scaled);
      body.object.setCollisionShape(shape.get());
      body.shape = std::move(shape);
      body.built = scaled;
      changed = true;
    }
    if (IsFinite(origin) && IsFinite(rotation)) {
      body.warnedPlacement = false;
      if (origin != body.origin || rotation != body.rotation) {
        body.origin = origin;
        body.rotation = rotation;
        changed = true;
      }
    } else if (!body.warnedPlacement) {
      body.warnedPlacement = true;
      Log::Write(Describe(c) + ": its object's placement is not finite; the collider stays where it was");
    }
    if (!changed) return;
    btTransform bt;
    bt.setOrigin(ToBt(body.origin));
    bt.setRotation(btQuaternion(body.rotation.x, body.rotation.y, body.rotation.z, body.rotation.w));
    body.object.setWorldTransform(bt);
    // The broadphase keeps its own box per object; rays and sweeps miss what it has not seen move.
    if (inWorld) world.updateSingleAabb(&body.object);
  }
};

namespace {

struct QueryFilter {
  LayerMask mask = LayerMask::All();
  QueryTriggers triggers = QueryTriggers::Collide;
  const SceneObject* ignore = nullptr;
};

PhysicsBody* BodyOf(const btCollisionObject* o) {
  return o ? static_cast<PhysicsBody*>(o->getUserPointer()) : nullptr;
}

// The live layer and trigger flag decide, not what Bullet's proxy was given when added.
bool Passes(const btBroadphaseProxy* proxy, const QueryFilter& f) {
  const PhysicsBody* body = BodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  if (!body) return false;
  const Collider& c = *body->collider;
  if (!f.mask.Contains(c.Object().Layer())) return false;
  if (f.triggers == QueryTriggers::Ignore && c.isTrigger) return false;
  if (f.ignore && c.GetTransform().IsChildOf(f.ignore->GetTransform())) return false;
  return true;
}

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  QueryFilter filter;
  const btCollisionObject* query = nullptr;
  std::vector<PhysicsBody*>& found;

  explicit OverlapCallback(std::vector<PhysicsBody*>& found) : found(found) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override { return Passes(proxy, filter); }

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    // Shapes near each other may report points a little apart; only touching counts.
    if (cp.getDistance() > 0.f) return 0.f;
    const btCollisionObject* other =
        a->getCollisionObject() == query ? b->getCollisionObject() : a->getCollisionObject();
    PhysicsBody* body = BodyOf(other);
    // One report per contact point: a collider with several is listed once.
    if (body && std::find(found.begin(), found.end(), body) == found.end()) found.push_back(body);
    return 0.f;
  }
};

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
  QueryFilter filter;
  RayCallback(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to) {
    m_collisionFilterGroup = kAllGroups;
    // The GJK cast lands on curved surfaces (capsules) far closer than the default one.
    m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override { return Passes(proxy, filter); }
};

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
  QueryFilter filter;
  btVector3 direction;
  SweepCallback(const btVector3& from, const btVector3& to, const btVector3& direction)
      : ClosestConvexResultCallback(from, to), direction(direction) {
    m_collisionFilterGroup = kAllGroups;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override { return Passes(proxy, filter); }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorld) override {
    const btVector3 n = normalInWorld ? result.m_hitNormalLocal
                                      : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                            result.m_hitNormalLocal;
    // A capsule gliding over a floor it touches is sometimes reported as hitting it at once;
    // only a sweep that goes into a surface has run into it.
    if (n.dot(direction) > -kGrazing) return m_closestHitFraction;
    return ClosestConvexResultCallback::addSingleResult(result, normalInWorld);
  }
};

}  // namespace

PhysicsWorld::PhysicsWorld(Scene& scene) : SceneService(scene), impl(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
  // Bullet objects leave the world before they are freed, and colliders that outlive the world
  // (none should) stop pointing at it.
  for (auto& body : impl->bodies) {
    impl->world.removeCollisionObject(&body->object);
    body->collider->world = nullptr;
    body->collider->body = nullptr;
  }
  impl->bodies.clear();
}

void PhysicsWorld::Add(Collider& collider) {
  PLATFORM_ASSERT(&collider.GetScene() == &scene, "a collider joins its own scene's physics world");
  if (collider.body) return;
  auto owned = std::make_unique<PhysicsBody>();
  PhysicsBody& body = *owned;
  body.collider = &collider;
  body.object.setUserPointer(&body);
  impl->Sync(body, false);
  impl->world.addCollisionObject(&body.object, kAllGroups, kAllGroups);
  if (collider.joinOrder == 0) collider.joinOrder = ++impl->nextJoinOrder;
  collider.world = this;
  collider.body = &body;
  impl->bodies.push_back(std::move(owned));
}

void PhysicsWorld::Remove(Collider& collider) {
  if (collider.world != this || !collider.body) return;
  auto it = std::find_if(impl->bodies.begin(), impl->bodies.end(),
                         [&](const auto& b) { return b.get() == collider.body; });
  collider.world = nullptr;
  collider.body = nullptr;
  if (it == impl->bodies.end()) return;
  impl->world.removeCollisionObject(&(*it)->object);
  impl->bodies.erase(it);
}

std::size_t PhysicsWorld::ColliderCount() const { return impl->bodies.size(); }

void PhysicsWorld::SyncAll() {
  for (auto& body : impl->bodies) impl->Sync(*body, true);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(glm::vec3 center, float radius, LayerMask mask,
                                                   QueryTriggers triggers) {
  std::vector<Collider*> out;
  OverlapSphere(center, radius, out, mask, triggers);
  return out;
}

void PhysicsWorld::OverlapSphere(glm::vec3 center, float radius, std::vector<Collider*>& out, LayerMask mask,
                                 QueryTriggers triggers) {
  out.clear();
  if (!IsFinite(center) || !std::isfinite(radius)) {
    Log::Write("OverlapSphere: centre or radius is not finite; nothing found");
    return;
  }
  if (radius <= 0.f || mask == LayerMask::None()) return;
  SyncAll();

  btSphereShape sphere(radius);
  btCollisionObject query;
  query.setCollisionShape(&sphere);
  btTransform at;
  at.setIdentity();
  at.setOrigin(ToBt(center));
  query.setWorldTransform(at);

  impl->overlapFound.clear();
  OverlapCallback cb(impl->overlapFound);
  cb.m_collisionFilterGroup = kAllGroups;
  cb.filter = {mask, triggers, nullptr};
  cb.query = &query;
  impl->world.contactTest(&query, cb);

  // The broadphase walks its tree in an order that depends on the history of moves; sorting
  // by join order makes the answer a property of the scene alone.
  std::sort(cb.found.begin(), cb.found.end(), [](const PhysicsBody* a, const PhysicsBody* b) {
    return a->collider->joinOrder < b->collider->joinOrder;
  });
  for (PhysicsBody* body : cb.found) out.push_back(body->collider);
}

bool PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                           LayerMask mask, RaycastHit* hit, QueryTriggers triggers) {
  if (!IsFinite(origin) || !IsFinite(direction) || std::isnan(maxDistance)) {
    Log::Write("Raycast: origin, direction or distance is not finite; nothing hit");
    return false;
  }
  const float length = glm::length(direction);
  if (length < 1e-12f || maxDistance <= 0.f || mask == LayerMask::None()) return false;
  maxDistance = std::min(maxDistance, kMaxRayDistance);
  SyncAll();

  const glm::vec3 dir = direction / length;
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + dir * maxDistance);
  RayCallback cb(from, to);
  cb.filter = {mask, triggers, nullptr};
  impl->world.rayTest(from, to, cb);
  if (!cb.hasHit()) return false;
  if (hit) {
    hit->distance = cb.m_closestHitFraction * maxDistance;
    hit->point = origin + dir * hit->distance;
    const glm::vec3 n = ToGlm(cb.m_hitNormalWorld);
    hit->normal = glm::length(n) > 0.f ? glm::normalize(n) : -dir;
    hit->collider = BodyOf(cb.m_collisionObject)->collider;
  }
  return true;
}

bool PhysicsWorld::SweepCapsule(const CapsuleSweep& sweep, RaycastHit* hit) {
  if (!IsFinite(sweep.center) || !IsFinite(sweep.direction) || !std::isfinite(sweep.distance) ||
      !std::isfinite(sweep.radius) || !std::isfinite(sweep.height)) {
    Log::Write("SweepCapsule: a value is not finite; nothing hit");
    return false;
  }
  const float length = glm::length(sweep.direction);
  if (length < 1e-12f || sweep.distance <= 0.f || sweep.mask == LayerMask::None()) return false;
  SyncAll();

  const float radius = std::max(sweep.radius, kMinExtent);
  btCapsuleShape capsule(radius, std::max(0.f, sweep.height - 2.f * radius));
  const glm::vec3 dir = sweep.direction / length;
  btTransform from, to;
  from.setIdentity();
  to.setIdentity();
  from.setOrigin(ToBt(sweep.center));
  to.setOrigin(ToBt(sweep.center + dir * sweep.distance));
  SweepCallback cb(from.getOrigin(), to.getOrigin(), ToBt(dir));
  cb.filter = {sweep.mask, sweep.triggers, sweep.ignore};
  impl->world.convexSweepTest(&capsule, from, to, cb);
  if (!cb.hasHit()) return false;
  if (hit) {
    hit->distance = cb.m_closestHitFraction * sweep.distance;
    hit->point = ToGlm(cb.m_hitPointWorld);
    const glm::vec3 n = ToGlm(cb.m_hitNormalWorld);
    hit->normal = glm::length(n) > 0.f ? glm::normalize(n) : -dir;
    hit->collider = BodyOf(cb.m_hitCollisionObject)->collider;
  }
  return true;
}

}  // namespace platform
