#include <functional>

#include "PhysicsFixture.h"
#include "platform/scene/Transform.h"

using namespace platform;

namespace {

using PhysicsCollider = PhysicsFixture;
using Names = std::vector<std::string>;

// Where a ray coming from far out on -X first meets a surface, at height y and depth z.
float NearFace(Scene& scene, float y = 0.f, float z = 0.f) {
  RaycastHit hit;
  if (!Physics::Raycast(scene, {-50.f, y, z}, {1.f, 0.f, 0.f}, 100.f, LayerMask::All(), &hit))
    return 1e9f;
  return hit.point.x;
}

// Each shape sits at the origin; the table says where the world scale puts its surface.
TEST_F(PhysicsCollider, WorldScaleScalesTheShape) {
  struct Case {
    const char* name;
    std::function<void(SceneObject&)> add;
    glm::vec3 parentScale;
    glm::vec3 scale;
    float nearX;  // surface met coming from -X at y = z = 0
    float topY;   // surface met coming down from +Y at x = z = 0
  };
  const auto box = [](SceneObject& o) { o.AddComponent<BoxCollider>().size = {1.f, 2.f, 1.f}; };
  const auto sphere = [](SceneObject& o) { o.AddComponent<SphereCollider>().radius = 0.5f; };
  const auto capsule = [](SceneObject& o) {
    auto& c = o.AddComponent<CapsuleCollider>();
    c.radius = 0.5f;
    c.height = 2.f;
  };
  const Case cases[] = {
      {"box, unscaled", box, glm::vec3(1.f), glm::vec3(1.f), -0.5f, 1.f},
      {"box, per axis", box, glm::vec3(1.f), {3.f, 0.5f, 1.f}, -1.5f, 0.5f},
      {"box, parent and own scale multiply", box, {2.f, 1.f, 1.f}, {1.5f, 2.f, 1.f}, -1.5f, 2.f},
      {"box, mirrored", box, glm::vec3(1.f), {-2.f, 1.f, 1.f}, -1.f, 1.f},
      {"sphere, largest axis wins", sphere, glm::vec3(1.f), {1.f, 4.f, 1.f}, -2.f, 2.f},
      {"capsule, Y scales the length", capsule, glm::vec3(1.f), {1.f, 3.f, 1.f}, -0.5f, 3.f},
      {"capsule, X or Z scales the radius", capsule, glm::vec3(1.f), {1.f, 1.f, 2.f}, -1.f, 1.f},
      {"capsule, radius over half length: a sphere", capsule, glm::vec3(1.f), {3.f, 1.f, 1.f},
       -1.5f, 1.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scene = &engine->LoadScene("Scale", [](Scene&) {});
    SceneObject& parent = scene->CreateObject("Parent");
    parent.GetTransform().SetLocalScale(c.parentScale);
    SceneObject& o = scene->CreateObject("Shape", &parent.GetTransform());
    o.GetTransform().SetLocalScale(c.scale);
    c.add(o);
    EXPECT_NEAR(NearFace(*scene), c.nearX, 2e-3f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(*scene, {0.f, 50.f, 0.f}, {0.f, -1.f, 0.f}, 100.f, LayerMask::All(), &hit));
    EXPECT_NEAR(hit.point.y, c.topY, 2e-3f);
  }
}

TEST_F(PhysicsCollider, CentreAndShapeFollowTheObjectsPlacement) {
  SceneObject& o = Object("Arm", {10.f, 0.f, 0.f});
  auto& box = o.AddComponent<BoxCollider>();
  box.size = {4.f, 1.f, 1.f};
  box.center = {2.f, 0.f, 0.f};  // the box reaches from x = 10 to 14
  EXPECT_EQ(Overlap({13.5f, 0.f, 0.f}, 0.1f), Names{"Arm"});

  o.GetTransform().SetEulerAngles({0.f, 90.f, 0.f});  // +X turns to -Z
  EXPECT_EQ(Overlap({13.5f, 0.f, 0.f}, 0.1f), Names{});
  EXPECT_EQ(Overlap({10.f, 0.f, -3.5f}, 0.1f), Names{"Arm"});
  EXPECT_NEAR(NearFace(*scene, 0.f, -2.f), 9.5f, 2e-3f) << "the box turned, not just its centre";

  // The movement capsule keeps upright when its object tilts.
  CharacterCapsule& upright = Character("Fighter", {0.f, 0.f, 20.f});
  upright.GetTransform().SetEulerAngles({0.f, 0.f, 90.f});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(*scene, {-1.f, 50.f, 20.f}, {0.f, -1.f, 0.f}, 100.f, LayerMask::All(), &hit));
  EXPECT_NEAR(hit.point.y, 1.f, 2e-3f) << "centre (0, 1, 0) turned to (-1, 0, 0), axis still up";
  EXPECT_EQ(Overlap({-1.f, 0.f, 20.f}, 0.1f), Names{"Fighter"});
}

TEST_F(PhysicsCollider, TemplateCopyGetsItsOwnColliderAtItsOwnPlace) {
  SceneObject& tmpl = Object("Enemy", {0.f, 0.f, 0.f}, 8);
  SceneObject& fist = scene->CreateObject("Fist", &tmpl.GetTransform());
  fist.SetLayer(8);
  fist.GetTransform().SetLocalPosition({0.f, 1.f, 0.8f});
  auto& fistSphere = fist.AddComponent<SphereCollider>();
  fistSphere.radius = 0.2f;
  fistSphere.isTrigger = true;
  auto& body = tmpl.AddComponent<CharacterCapsule>();
  body.radius = 0.4f;
  body.height = 1.8f;
  body.center = {0.f, 0.9f, 0.f};
  body.stepOffset = 0.2f;

  SceneObject& copy = scene->Instantiate(tmpl, {10.f, 0.f, 0.f}, QuatFromEuler({0.f, 180.f, 0.f}));
  auto* copied = copy.GetComponent<CharacterCapsule>();
  ASSERT_NE(copied, nullptr);
  EXPECT_NE(copied, &body);
  EXPECT_EQ(copied->radius, 0.4f);
  EXPECT_EQ(copied->stepOffset, 0.2f);
  EXPECT_TRUE(copied->InWorld());
  EXPECT_EQ(World().ColliderCount(), 4u);

  const LayerMask enemies = LayerMask::Of({8});
  EXPECT_EQ(Overlap({10.f, 1.f, 0.f}, 0.1f, enemies), Names{"Enemy"});
  EXPECT_EQ(Overlap({10.f, 1.f, -0.8f}, 0.05f, enemies, QueryTriggers::Collide), Names{"Fist"})
      << "the child's collider turned with the copy";
  EXPECT_EQ(Overlap({10.f, 1.f, -0.8f}, 0.05f, enemies, QueryTriggers::Ignore), Names{})
      << "and is a trigger like the original's";
  EXPECT_EQ(Overlap({0.f, 1.f, 0.f}, 0.1f, enemies), Names{"Enemy"});

  // Independent: the original's capsule switched off, moved or resized leaves the copy alone.
  body.SetEnabled(false);
  EXPECT_TRUE(copied->InWorld());
  EXPECT_EQ(Overlap({0.f, 1.f, 0.f}, 0.1f, enemies), Names{});
  EXPECT_EQ(Overlap({10.f, 1.f, 0.f}, 0.1f, enemies), Names{"Enemy"});
  copied->radius = 1.f;
  EXPECT_EQ(Overlap({11.f, 1.f, 0.f}, 0.05f, enemies), Names{"Enemy"});
  body.SetEnabled(true);
  EXPECT_EQ(Overlap({1.f, 1.f, 0.f}, 0.05f, enemies), Names{}) << "the original kept its radius";

  // A copy of an inactive template joins when activated, and its copy's copy too.
  tmpl.SetActive(false);
  EXPECT_EQ(World().ColliderCount(), 2u);
  SceneObject& later = scene->Instantiate(tmpl, {0.f, 0.f, -10.f}, glm::quat(1.f, 0.f, 0.f, 0.f));
  EXPECT_EQ(Overlap({0.f, 1.f, -10.f}, 0.1f), Names{});
  later.SetActive(true);
  EXPECT_EQ(Overlap({0.f, 1.f, -10.f}, 0.1f), Names{"Enemy"});
  EXPECT_EQ(World().ColliderCount(), 4u);
}

TEST_F(PhysicsCollider, SceneEndsWithCollidersStillInTheWorld) {
  Box("A", {0.f, 0.f, 0.f}, glm::vec3(1.f));
  Character("B", {3.f, 0.f, 0.f});
  EXPECT_EQ(World().ColliderCount(), 2u);
  scene = &engine->LoadScene("Next", [](Scene&) {});  // the old scene and its world go
  EXPECT_EQ(Overlap({}, 10.f), Names{});
  engine.reset();  // and so does this one, with nothing left behind (the sanitizer run checks)
}

}  // namespace
