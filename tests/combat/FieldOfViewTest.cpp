#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "EngineFixture.h"
#include "combat/FieldOfView.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Transform.h"
#include "platform/time/Clock.h"

using namespace platform;

namespace {

constexpr int kTargetLayer = 8;
constexpr int kWallLayer = 9;
constexpr int kOtherLayer = 10;
constexpr float kRadius = 10.f;
constexpr float kAngle = 90.f;
constexpr float kBody = 0.25f;  // candidates' collider radius

// A point `distance` away at `degrees` to the right of +z, `height` up.
glm::vec3 At(float degrees, float distance, float height = 0.f) {
  const float a = glm::radians(degrees);
  return {distance * std::sin(a), height, distance * std::cos(a)};
}

// A view cone of radius 10 and 90 degrees at the origin looking along +z, with candidates
// (small spheres on the target layer) and walls (boxes) placed by each test.
class FieldOfViewTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    eye = &scene->CreateObject("Eye").AddComponent<FieldOfView>();
    eye->viewRadius = kRadius;
    eye->viewAngle = kAngle;
    eye->targetMask = LayerMask::Of({kTargetLayer});
    eye->obstacleMask = LayerMask::Of({kWallLayer});
  }
  SceneObject& Candidate(std::string name, glm::vec3 at, int layer = kTargetLayer) {
    SceneObject& o = scene->CreateObject(std::move(name));
    o.GetTransform().SetPosition(at);
    o.SetLayer(layer);
    o.AddComponent<SphereCollider>().radius = kBody;
    return o;
  }
  SceneObject& Wall(glm::vec3 at, glm::vec3 size, int layer = kWallLayer) {
    SceneObject& o = scene->CreateObject("Wall");
    o.GetTransform().SetPosition(at);
    o.SetLayer(layer);
    o.AddComponent<BoxCollider>().size = size;
    return o;
  }
  std::vector<std::string> Visible() const {
    std::vector<std::string> out;
    for (const auto& t : eye->visibleTargets) out.push_back(t ? t->Name() : "gone");
    return out;
  }
  std::string Target() const { return eye->target ? eye->target->Name() : "none"; }
  FieldOfView* eye = nullptr;
};

// One candidate at a time: the search reaches colliders that touch the sphere, and takes
// only those strictly inside half the opening angle, measured in 3D.
TEST_F(FieldOfViewTest, ACandidateCountsInsideTheReachAndStrictlyInsideTheCone) {
  struct Case {
    const char* what;
    glm::vec3 at;
    bool seen;
  };
  const Case cases[] = {
      {"straight ahead", At(0.f, 5.f), true},
      {"collider just reaching into the sphere", At(0.f, kRadius + kBody - 0.01f), true},
      {"collider just short of the sphere", At(0.f, kRadius + kBody + 0.01f), false},
      {"just inside the right edge", At(44.9f, 6.f), true},
      {"exactly on the right edge", {5.f, 0.f, 5.f}, false},
      {"exactly on the left edge", {-5.f, 0.f, 5.f}, false},
      {"just outside the left edge", At(-45.1f, 6.f), false},
      {"behind", At(180.f, 3.f), false},
      {"above, just inside", {0.f, 4.9f, 5.f}, true},
      {"above, just outside: height counts", {0.f, 5.1f, 5.f}, false},
  };
  for (const Case& c : cases) {
    SceneObject& o = Candidate(c.what, c.at);
    eye->FindVisibleTargets();
    EXPECT_EQ(Target(), c.seen ? c.what : "none") << c.what;
    EXPECT_EQ(eye->visibleTargets.size(), c.seen ? 1u : 0u) << c.what;
    o.GetComponent<SphereCollider>()->SetEnabled(false);
  }
}

TEST_F(FieldOfViewTest, OnlyObstacleLayersHideACandidate) {
  struct Case {
    const char* what;
    glm::vec3 wallAt;
    int wallLayer;
    LayerMask obstacles;
    bool seen;
  };
  const LayerMask walls = LayerMask::Of({kWallLayer});
  const Case cases[] = {
      {"wall in between", {0, 0, 3}, kWallLayer, walls, false},
      {"wall in between on a layer that blocks nothing", {0, 0, 3}, kOtherLayer, walls, true},
      {"wall behind the candidate", {0, 0, 8}, kWallLayer, walls, true},
      {"wall beside the line of sight", {3, 0, 3}, kWallLayer, walls, true},
      {"the candidate's own layer blocks: its own collider hides it", {0, 0, -8}, kWallLayer,
       LayerMask::Of({kWallLayer, kTargetLayer}), false},
  };
  for (const Case& c : cases) {
    SceneObject& target = Candidate("Enemy", {0, 0, 6});
    SceneObject& wall = Wall(c.wallAt, {4.f, 2.f, 0.5f}, c.wallLayer);
    eye->obstacleMask = c.obstacles;
    eye->FindVisibleTargets();
    EXPECT_EQ(Target(), c.seen ? "Enemy" : "none") << c.what;
    scene->Destroy(target);
    scene->Destroy(wall);
    Frames(1);
  }
}

// The target is the first visible candidate in the overlap query's order (the order the
// colliders joined the world), not the nearest; a hidden one is skipped, and a candidate with
// two colliders is listed twice.
TEST_F(FieldOfViewTest, TheTargetIsTheFirstVisibleCandidateInQueryOrder) {
  SceneObject& far = Candidate("Far", At(20.f, 9.f));
  SceneObject& near = Candidate("Near", At(-10.f, 2.f));
  eye->FindVisibleTargets();
  EXPECT_EQ(Visible(), (std::vector<std::string>{"Far", "Near"}));
  EXPECT_EQ(Target(), "Far") << "joined first, though farther";

  SceneObject& wall = Wall(At(20.f, 5.f), {1.f, 2.f, 1.f});
  eye->FindVisibleTargets();
  EXPECT_EQ(Visible(), (std::vector<std::string>{"Near"}));
  EXPECT_EQ(Target(), "Near");

  scene->Destroy(wall);
  Frames(1);
  auto& second = near.AddComponent<SphereCollider>();
  second.radius = kBody;
  second.center = {0.f, 0.5f, 0.f};
  eye->FindVisibleTargets();
  EXPECT_EQ(Visible(), (std::vector<std::string>{"Far", "Near", "Near"}));
  (void)far;
}

// Searches come every 0.2 scaled seconds from the first frame; between two searches the target
// stays, even once it has left the search; a destroyed target reads as none at once.
TEST_F(FieldOfViewTest, SearchesComeEveryFifthOfAScaledSecondAndTheTargetWaitsForThem) {
  struct Case {
    const char* what;
    float timeScale;
  };
  const Case cases[] = {{"normal speed", 1.f}, {"slow motion", 0.2f}};
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    clock().SetTimeScale(c.timeScale);
    SceneObject& enemy = Candidate("Enemy", {0, 0, 5});
    Frames(1);  // the search routine starts here
    const double started = clock().Time();
    // Runs frames until the target changes; returns the scaled time since the routine began.
    const auto untilChange = [&] {
      const std::string before = Target();
      for (int i = 0; i < 400 && Target() == before; ++i) Frames(1);
      return clock().Time() - started;
    };
    const double step = kStep * c.timeScale;
    const double first = untilChange();
    EXPECT_EQ(Target(), "Enemy") << c.what;
    EXPECT_GE(first, 0.2 - 1e-6) << c.what;
    EXPECT_LT(first, 0.2 + step + 1e-6) << c.what;

    // It dies (its collider switches off) a little after the search at 0.2: the target stays
    // set until the search at 0.4.
    Frames(2);
    enemy.GetComponent<SphereCollider>()->SetEnabled(false);
    EXPECT_EQ(Target(), "Enemy") << c.what;
    const double cleared = untilChange();
    EXPECT_EQ(Target(), "none") << c.what;
    EXPECT_GE(cleared, 0.4 - 1e-6) << c.what;
    EXPECT_LT(cleared, 0.4 + step + 1e-6) << c.what;

    enemy.GetComponent<SphereCollider>()->SetEnabled(true);
    untilChange();
    ASSERT_EQ(Target(), "Enemy") << c.what;
    scene->Destroy(enemy);
    Frames(1);
    EXPECT_EQ(Target(), "none") << c.what << ": destroyed reads as none before any search";
    EXPECT_EQ(Visible(), std::vector<std::string>{"gone"}) << c.what;
  }
  clock().SetTimeScale(1.f);
}

TEST_F(FieldOfViewTest, DirFromAngleIsTheGroundDirectionAtAnAngleFromForward) {
  struct Case {
    float yaw;
    float angle;
    bool global;
    glm::vec3 want;
  };
  const float h = std::sqrt(0.5f);
  const Case cases[] = {
      {0.f, 0.f, false, {0, 0, 1}},     {0.f, 90.f, false, {1, 0, 0}},
      {0.f, -45.f, false, {-h, 0, h}},  {90.f, 0.f, false, {1, 0, 0}},
      {90.f, 90.f, false, {0, 0, -1}},  {90.f, 90.f, true, {1, 0, 0}},
      {30.f, -75.f, false, {-h, 0, h}}, {270.f, 45.f, true, {h, 0, h}},
  };
  for (const Case& c : cases) {
    eye->GetTransform().SetRotation(QuatFromEuler({0.f, c.yaw, 0.f}));
    const glm::vec3 got = eye->DirFromAngle(c.angle, c.global);
    const std::string what = "yaw " + std::to_string(c.yaw) + ", angle " + std::to_string(c.angle) +
                             (c.global ? " global" : " local");
    EXPECT_NEAR(got.x, c.want.x, 1e-5f) << what;
    EXPECT_EQ(got.y, 0.f) << what;
    EXPECT_NEAR(got.z, c.want.z, 1e-5f) << what;
    if (!c.global) {
      // Along the object's own forward at angle 0, whichever way it faces.
      const glm::vec3 forward = eye->DirFromAngle(0.f, false);
      EXPECT_NEAR(glm::dot(forward, eye->GetTransform().Forward()), 1.f, 1e-5f) << what;
    }
  }
}

}  // namespace
