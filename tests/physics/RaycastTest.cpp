/*
 * Checks what a ray reports about the first surface it meets, and which colliders or rays give no
 * hit at all. A table covers the geometry of each shape with one target per scene; the later tests
 * vary mask, length, triggers and starting point among several colliders. Details of a hit are
 * read only after the cast has returned true.
 */
#include <cmath>
#include <functional>
#include <limits>

#include "PhysicsFixture.h"

using namespace platform;

namespace {

using PhysicsRaycast = PhysicsFixture;

// The tolerance is absolute and applies to each axis separately, not to the length of the
// difference.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct HitCase {
  const char* name;
  // Takes the fixture so that a case can use its public helpers, and runs only once the fresh
  // scene is in place.
  std::function<void(PhysicsFixture&)> build;  // one target object named "Target"
  glm::vec3 origin;
  glm::vec3 direction;
  // Measured in world units, not in multiples of the direction: a direction of length 10 still
  // gives 4.
  float distance;
  glm::vec3 point;
  glm::vec3 normal;
};

// The off-centre sphere shows how the numbers arise: a ray 0.6 above the centre of a unit sphere
// meets it sqrt(1 - 0.36) = 0.8 before the centre, so at 5 - 0.8 = 4.2, with normal (0, 0.6,
// -0.8).
TEST_F(PhysicsRaycast, ReportsDistancePointAndNormalOfTheNearestSurface) {
  const HitCase cases[] = {
      {"box face", [](PhysicsFixture& f) { f.Box("Target", {0, 0, 5}, glm::vec3(2)); },
       {0, 0, 0}, {0, 0, 1}, 4.f, {0, 0, 4}, {0, 0, -1}},
      {"long direction is normalised",
       [](PhysicsFixture& f) { f.Box("Target", {0, 0, 5}, glm::vec3(2)); },
       {0, 0, 0}, {0, 0, 10}, 4.f, {0, 0, 4}, {0, 0, -1}},
      {"turned box",
       [](PhysicsFixture& f) {
         // Unturned, the side of 4 along Z would put the near face at 3. After the quarter turn
         // the depth is 1 and the face is at 4.5.
         auto& b = f.Box("Target", {0, 0, 5}, {1, 1, 4});
         b.GetTransform().SetEulerAngles({0, 90, 0});  // long side now along X
       },
       {0, 0, 0}, {0, 0, 1}, 4.5f, {0, 0, 4.5f}, {0, 0, -1}},
      {"sphere, off centre",
       [](PhysicsFixture& f) { f.Sphere("Target", {0, 0, 5}, 1.f); },
       {0, 0.6f, 0}, {0, 0, 1}, 4.2f, {0, 0.6f, 4.2f}, {0, 0.6f, -0.8f}},
      {"capsule side",
       [](PhysicsFixture& f) {
         // The straight side reaches 3 / 2 - 0.5 = 1 above the centre. The ray at 0.9 passes just
         // under the start of the cap, so the normal has no Y part.
         auto& c = f.Object("Target", {0, 0, 5}).AddComponent<CapsuleCollider>();
         c.radius = 0.5f;
         c.height = 3.f;
       },
       {0, 0.9f, 0}, {0, 0, 1}, 4.5f, {0, 0.9f, 4.5f}, {0, 0, -1}},
      {"capsule cap from above",
       [](PhysicsFixture& f) {
         auto& c = f.Object("Target", {0, 0, 5}).AddComponent<CapsuleCollider>();
         c.radius = 0.5f;
         c.height = 3.f;
       },
       {0, 10, 5}, {0, -1, 0}, 8.5f, {0, 1.5f, 5}, {0, 1, 0}},
  };
  for (const HitCase& c : cases) {
    SCOPED_TRACE(c.name);
    scene = &engine->LoadScene("Rays", [](Scene&) {});
    c.build(*this);
    RaycastHit hit;
    // Stops the whole test on a miss, since the hit's fields would mean nothing in the checks
    // below.
    ASSERT_TRUE(Physics::Raycast(*scene, c.origin, c.direction, 20.f, LayerMask::All(), &hit));
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    ExpectNear(hit.point, c.point, 1e-3f);
    ExpectNear(hit.normal, c.normal, 1e-3f);
    ASSERT_NE(hit.collider, nullptr);
    EXPECT_EQ(hit.collider->Object().Name(), "Target");
  }
}

TEST_F(PhysicsRaycast, MaskTriggersAndLengthChooseTheHit) {
  BoxCollider& nearBox = Box("Near", {0, 0, 3}, glm::vec3(1), 9);  // face at z = 2.5
  Box("Far", {0, 0, 6}, glm::vec3(1), 8);                          // face at z = 5.5
  // Returns an empty name for a miss, so hits and misses can be compared in the same way.
  const auto hitName = [&](LayerMask mask, float length, QueryTriggers triggers) -> std::string {
    RaycastHit hit;
    if (!Physics::Raycast(*scene, {0, 0, 0}, {0, 0, 1}, length, mask, &hit, triggers)) return "";
    return hit.collider->Object().Name();
  };
  EXPECT_EQ(hitName(LayerMask::All(), 20.f, QueryTriggers::Collide), "Near");
  EXPECT_EQ(hitName(LayerMask::Of({8}), 20.f, QueryTriggers::Collide), "Far");
  EXPECT_EQ(hitName(LayerMask::Of({7}), 20.f, QueryTriggers::Collide), "");
  EXPECT_EQ(hitName(LayerMask::Of({8}), 5.49f, QueryTriggers::Collide), "") << "just short";
  EXPECT_EQ(hitName(LayerMask::Of({8}), 5.51f, QueryTriggers::Collide), "Far");
  nearBox.isTrigger = true;
  EXPECT_EQ(hitName(LayerMask::All(), 20.f, QueryTriggers::Collide), "Near");
  // An ignored trigger does not block the ray, which goes on to the box behind it.
  EXPECT_EQ(hitName(LayerMask::All(), 20.f, QueryTriggers::Ignore), "Far");
  // Near is still a trigger and triggers count in the next cast, so only its new face at 8.5,
  // behind Far's at 5.5, can change the answer.
  nearBox.Object().GetTransform().SetPosition({0, 0, 9});
  EXPECT_EQ(hitName(LayerMask::All(), 20.f, QueryTriggers::Collide), "Far")
      << "a collider moved by game code is seen where it is now";
}

// The target finder casts from inside the player's own capsule towards each enemy.
TEST_F(PhysicsRaycast, RayStartingInsideAShapeDoesNotHitIt) {
  // The capsule is centred at y = 1, so the rays below start inside both it and the small box.
  // Neither may be reported, not even where the ray leaves it.
  CharacterCapsule& self = Character("Self", {0, 0, 0});
  Box("Inner", {0, 1, 0}, glm::vec3(0.4f));
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast(*scene, {0, 1, 0}, {0, 0, 1}, 20.f, LayerMask::All(), &hit));
  EXPECT_FALSE(Physics::Raycast(*scene, {0, 1, 0}, {1, 0, 0}, 20.f, LayerMask::All(), &hit));

  // Its near side is at 5 - 0.5 = 4.5. Starting inside two shapes must not hide a third one
  // further along.
  SphereCollider& enemy = Sphere("Enemy", {0, 1, 5}, 0.5f);
  ASSERT_TRUE(Physics::Raycast(*scene, {0, 1, 0}, {0, 0, 1}, 20.f, LayerMask::All(), &hit));
  EXPECT_EQ(&hit.collider->Object(), &enemy.Object());
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);

  // From outside, the same shapes are hit.
  ASSERT_TRUE(Physics::Raycast(*scene, {0, 1, -5}, {0, 0, 1}, 20.f, LayerMask::All(), &hit));
  // From z = -5 the capsule's side at -0.5 comes before the inner box's face at -0.2, which gives
  // the distance of 4.5.
  EXPECT_EQ(&hit.collider->Object(), &self.Object());
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
}

TEST_F(PhysicsRaycast, DegenerateRaysHitNothing) {
  Box("Wall", {0, 0, 5}, glm::vec3(2));
  const float inf = std::numeric_limits<float>::infinity();
  // A direction of length zero cannot be normalised, so it has to be turned away before any
  // division by its length.
  EXPECT_FALSE(Physics::Raycast(*scene, {0, 0, 0}, {0, 0, 0}, 20.f));
  EXPECT_FALSE(Physics::Raycast(*scene, {0, 0, 0}, {0, 0, 1}, 0.f));
  EXPECT_FALSE(Physics::Raycast(*scene, {0, 0, 0}, {0, 0, 1}, -1.f));
  RaycastHit hit;
  // Infinity times a zero component of the direction is NaN, so the end point of an uncut ray
  // could not be computed.
  EXPECT_TRUE(Physics::Raycast(*scene, {0, 0, 0}, {0, 0, 1}, inf, LayerMask::All(), &hit))
      << "an endless ray is cut to the longest one";
  EXPECT_NEAR(hit.distance, 4.f, 1e-2f);
  // Capturing starts only here, so the message looked for can come from no earlier ray.
  LogCapture log;
  EXPECT_FALSE(Physics::Raycast(*scene, {std::nanf(""), 0, 0}, {0, 0, 1}, 20.f));
  EXPECT_TRUE(log.Contains("not finite"));
}

}  // namespace
