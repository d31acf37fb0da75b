/*
 * Checks the conventions that code placing objects depends on: angles in degrees, +Z forward, +X
 * right and +Y up at rest, and world values that combine the parent's position, rotation and
 * scale. Vectors are compared within a tolerance, since rotations leave rounding errors. The rest
 * covers the hierarchy itself: the order of siblings and the refusal of a parent that would close
 * a loop.
 */
#include <glm/gtc/epsilon.hpp>

#include "EngineFixture.h"

using namespace platform;

namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
  EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, eps)))
      << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y << ", " << b.z << ")";
}

using TransformTest = EngineFixture;

TEST_F(TransformTest, EulerAnglesTurnTheAxesAsDocumented) {
  struct Case {
    glm::vec3 euler;
    glm::vec3 forward, right, up;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
      {{0, 90, 0}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},   // yaw right
      {{90, 0, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},   // pitch looks down
      {{0, 0, 90}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},   // roll
  };
  Transform& t = scene->CreateObject("T").GetTransform();
  for (const Case& c : cases) {
    t.SetEulerAngles(c.euler);
    ExpectNear(t.Forward(), c.forward);
    ExpectNear(t.Right(), c.right);
    ExpectNear(t.Up(), c.up);
  }
}

TEST_F(TransformTest, EulerAnglesRoundTrip) {
  // Angles come back as they went in, 350 and not -10. Pitch stays clear of 90, where yaw and roll
  // turn about the same axis and a rotation no longer has one set of angles.
  const glm::vec3 cases[] = {{10, 20, 30}, {350, 45, 5}, {0, 270, 0}, {80, 190, 300}};
  Transform& t = scene->CreateObject("T").GetTransform();
  for (const glm::vec3& e : cases) {
    t.SetEulerAngles(e);
    ExpectNear(t.EulerAngles(), e, 1e-2f);
  }
}

TEST_F(TransformTest, ParentingKeepsWorldOrLocalPlacement) {
  Transform& parent = scene->CreateObject("P").GetTransform();
  parent.SetPosition({10, 0, 0});
  parent.SetEulerAngles({0, 90, 0});
  parent.SetLocalScale({2, 2, 2});

  Transform& kept = scene->CreateObject("Kept").GetTransform();
  kept.SetPosition({1, 2, 3});
  // To stay put, the local values must undo the parent: scale 0.5 against its 2, and position
  // (-1.5, 1, -4.5), as the parent's forward is +X and its right is -Z.
  kept.SetParent(&parent, true);
  ExpectNear(kept.Position(), {1, 2, 3});
  ExpectNear(kept.LossyScale(), {1, 1, 1});

  Transform& local = scene->CreateObject("Local").GetTransform();
  local.SetLocalPosition({0, 0, 1});
  local.SetParent(&parent, false);
  ExpectNear(local.LocalPosition(), {0, 0, 1});
  ExpectNear(local.Position(), {12, 0, 0});  // parent's forward is +X, scaled by 2
  ExpectNear(local.Forward(), {1, 0, 0});
  ExpectNear(parent.InverseTransformPoint(local.Position()), {0, 0, 1});
}

TEST_F(TransformTest, SetParentRefusesCycles) {
  Transform& a = scene->CreateObject("A").GetTransform();
  Transform& b = scene->CreateObject("B", &a).GetTransform();
  b.SetParent(&a);
  // A is already above B, so this would close a loop; the call leaves both parents as they were.
  a.SetParent(&b);
  EXPECT_EQ(a.Parent(), nullptr);
  EXPECT_EQ(b.Parent(), &a);
}

TEST_F(TransformTest, SiblingOrderFirstAndLast) {
  Transform& p = scene->CreateObject("P").GetTransform();
  Transform& a = scene->CreateObject("A", &p).GetTransform();
  Transform& b = scene->CreateObject("B", &p).GetTransform();
  Transform& c = scene->CreateObject("C", &p).GetTransform();
  c.SetAsFirstSibling();
  EXPECT_EQ(p.Children(), (std::vector<Transform*>{&c, &a, &b}));
  c.SetAsLastSibling();
  a.SetAsLastSibling();
  // From c, a, b: moving c last gives a, b, c, then moving a last gives b, c, a.
  EXPECT_EQ(p.Children(), (std::vector<Transform*>{&b, &c, &a}));
  EXPECT_EQ(a.SiblingIndex(), 2u);
  EXPECT_EQ(p.Find("C"), &c);
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTarget) {
  Transform& t = scene->CreateObject("T").GetTransform();
  t.SetPosition({1, 0, 1});
  t.LookAt({4, 0, 5});
  // The offset is (3, 0, 4), length 5, so forward is (0.6, 0, 0.8); with no height difference up
  // stays +Y.
  ExpectNear(t.Forward(), glm::normalize(glm::vec3(3, 0, 4)));
  ExpectNear(t.Up(), {0, 1, 0});
}

}  // namespace
