#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "combat/FighterFixture.h"
#include "rage/RageCam.h"

using namespace platform;
using NALVEX::Gumbrawl::RageCam;

namespace {

constexpr glm::vec3 kStart{0.f, 2.f, -10.f};
constexpr glm::vec3 kTarget{6.f, 5.f, -4.f};
constexpr glm::vec3 kLookAtOffset{0.f, 1.5f, 0.f};

// Moves the player's fighter a step along +x in every update, before the late step.
class Walker : public Component {
 public:
  Ref<SceneObject> fighter;
  void OnUpdate() override {
    if (fighter) fighter->GetTransform().Translate({0.25f, 0.f, 0.f});
  }
};

// A match camera at kStart looking along +z, the player's fighter at the origin.
class RageCamTest : public FighterFixture {
 protected:
  void SetUp() override {
    FighterFixture::SetUp();
    MakePlayer();
    MakeMatch(1);
    camera = &scene->CreateObject("MatchCamera");
    camera->GetTransform().SetPosition(kStart);
    cam = &camera->AddComponent<RageCam>();
    cam->lookAtOffset = kLookAtOffset;
    Frames(1);
  }
  glm::vec3 Position() const { return camera->GetTransform().Position(); }
  glm::vec3 Forward() const { return camera->GetTransform().Forward(); }
  glm::vec3 LookAtPoint() const { return player->GetTransform().Position() + kLookAtOffset; }
  static void ExpectNear(glm::vec3 got, glm::vec3 want, const std::string& what, float tolerance = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tolerance) << what;
    EXPECT_NEAR(got.y, want.y, tolerance) << what;
    EXPECT_NEAR(got.z, want.z, tolerance) << what;
  }
  SceneObject* camera = nullptr;
  RageCam* cam = nullptr;
};

TEST_F(RageCamTest, SwitchedOffItNeitherMovesNorTurnsTheCamera) {
  const glm::quat rotation = QuatFromEuler({10.f, 30.f, 0.f});
  camera->GetTransform().SetRotation(rotation);
  cam->SetTarget(kTarget);
  cam->PositionDamping(50.f);
  Frames(30);
  EXPECT_EQ(Position(), kStart);
  const glm::quat now = camera->GetTransform().Rotation();
  EXPECT_FLOAT_EQ(glm::abs(glm::dot(now, rotation)), 1.f);
}

// Each frame closes the fraction clamp(scaled delta × damping, 0, 1) of the remaining way.
TEST_F(RageCamTest, EachFrameClosesItsFractionOfTheRemainingDistance) {
  struct Case {
    const char* what;
    double frame;  // real seconds
    float timeScale;
    float damping;
    float fraction;
  };
  const Case cases[] = {
      {"30 fps, damping 2", 1.0 / 30, 1.f, 2.f, 1.f / 15},
      {"30 fps in slow motion, damping 10", 1.0 / 30, 0.2f, 10.f, 1.f / 15},
      {"60 fps, damping 2", 1.0 / 60, 1.f, 2.f, 1.f / 30},
      {"a fraction past 1 lands on the target", 1.0 / 30, 1.f, 45.f, 1.f},
      {"damping 0 stays put", 1.0 / 30, 1.f, 0.f, 0.f},
      {"time scale 0 stays put", 1.0 / 30, 0.f, 10.f, 0.f},
  };
  for (const Case& c : cases) {
    camera->GetTransform().SetPosition(kStart);
    cam->SetTarget(kTarget);
    cam->PositionDamping(c.damping);
    cam->isOn = true;
    clock().SetTimeScale(c.timeScale);
    Frames(1, c.frame);
    ExpectNear(Position(), kStart + (kTarget - kStart) * c.fraction, c.what);
    Frames(1, c.frame);
    const float left = (1.f - c.fraction) * (1.f - c.fraction);
    ExpectNear(Position(), kTarget + (kStart - kTarget) * left, std::string(c.what) + ", second frame");
  }
  clock().SetTimeScale(1.f);
}

// The turn comes before the move: after a frame the camera looks at the fighter from where
// it stood, not from where it has moved to.
TEST_F(RageCamTest, ItLooksFromWhereItStoodBeforeItMoves) {
  cam->SetTarget(kTarget);
  cam->PositionDamping(20.f);  // a third of the way in one 1/60 s frame
  cam->isOn = true;
  Frames(1);
  ExpectNear(Forward(), glm::normalize(LookAtPoint() - kStart), "forward from the old position");
  EXPECT_LT(glm::dot(Forward(), glm::normalize(LookAtPoint() - Position())), 0.999f)
      << "the move must not come first";
}

// On its target the camera stays put but keeps turning to the fighter as it moves, in the
// same frame: the follow step runs after every update.
TEST_F(RageCamTest, OnItsTargetItStaysButTracksTheMovingFighter) {
  scene->CreateObject("Walker").AddComponent<Walker>().fighter = player->Object();
  cam->SetTarget(kStart);
  cam->isOn = true;
  for (int frame = 0; frame < 10; ++frame) {
    Frames(1);
    const std::string what = "frame " + std::to_string(frame);
    ExpectNear(Position(), kStart, what, 0.f);
    ExpectNear(Forward(), glm::normalize(LookAtPoint() - kStart), what);
  }
  EXPECT_GT(player->GetTransform().Position().x, 2.f);
}

}  // namespace
