#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "EngineFixture.h"
#include "combat/DamagePopUp.h"
#include "platform/scene/Transform.h"
#include "platform/ui/OpacityGroup.h"
#include "platform/ui/Text.h"

using NALVEX::Gumbrawl::DamagePopUp;
using platform::OpacityGroup;
using platform::Ref;
using platform::SceneObject;

namespace {

// A pop-up template the way a scene keeps one: active itself under an inactive holder, with
// its label on a child. Copies come out active and run their hooks.
class DamagePopUpTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    SceneObject& holder = scene->CreateObject("Templates");
    holder.SetActive(false);
    popUpTemplate = &scene->CreateObject("DamagePopUp", &holder.GetTransform());
    auto& popUp = popUpTemplate->AddComponent<DamagePopUp>();
    popUp.damageText =
        scene->CreateObject("Label", &popUpTemplate->GetTransform()).AddComponent<platform::Text>();
  }

  // A copy with its number written in the frame it is made, as the particle manager does;
  // the next frame is its first (the tweens start there).
  DamagePopUp& Spawn(glm::vec3 at = {0, 0, 0}, glm::quat rotation = {1, 0, 0, 0}) {
    SceneObject& copy = scene->Instantiate(*popUpTemplate, at, rotation);
    auto& popUp = *copy.GetComponent<DamagePopUp>();
    popUp.Damage("1");
    return popUp;
  }

  SceneObject* popUpTemplate = nullptr;
};

TEST_F(DamagePopUpTest, CreationAddsOneQuietOpacityGroupAtFullOpacity) {
  DamagePopUp& popUp = Spawn();
  auto groups = popUp.Object().GetComponents<OpacityGroup>();
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(popUp.cGroup.Get(), groups[0]);
  EXPECT_FALSE(groups[0]->interactable);
  EXPECT_FALSE(groups[0]->blocksPointer);
  EXPECT_FALSE(groups[0]->ignoreParentGroups);
  EXPECT_FLOAT_EQ(groups[0]->Alpha(), 1.f);
  EXPECT_EQ(popUp.damageText->GetText(), "-1");
  // The template was never created, so it carries no group of its own.
  EXPECT_EQ(popUpTemplate->GetComponent<OpacityGroup>(), nullptr);
}

// At 0.01 s a frame the fade's tenth (0.04 s) and end (0.4 s) fall on whole frames.
TEST_F(DamagePopUpTest, FadeFollowsExponentialEaseOutAndDestroysInTheStepThatReachesZero) {
  constexpr double kFine = 0.01;
  DamagePopUp& popUp = Spawn();
  Ref<SceneObject> object = popUp.Object();
  Ref<OpacityGroup> group = popUp.cGroup;
  Frames(1, kFine);  // first frame: the tweens start counting
  EXPECT_FLOAT_EQ(group->Alpha(), 1.f);
  struct Sample {
    int frame;
    float alpha;
  };
  int at = 0;
  for (const Sample& s : {Sample{1, std::exp2(-0.25f)}, Sample{4, 0.5f}, Sample{20, std::exp2(-5.f)},
                          Sample{39, std::exp2(-9.75f)}}) {
    SCOPED_TRACE(s.frame);
    Frames(s.frame - at, kFine);
    at = s.frame;
    ASSERT_TRUE(object);
    EXPECT_NEAR(group->Alpha(), s.alpha, 1e-4f);
  }
  Frames(1, kFine);
  EXPECT_FALSE(object);
}

TEST_F(DamagePopUpTest, RiseRunsOnRealTimeAlongItsOwnUpWhileTheFadeStretchesWithSlowMotion) {
  // Turned 90° about X, its up points along +Z.
  const glm::quat turned = glm::angleAxis(glm::radians(90.f), glm::vec3(1, 0, 0));
  const glm::vec3 start{2, 1, 0};
  DamagePopUp& popUp = Spawn(start, turned);
  Ref<SceneObject> object = popUp.Object();
  clock().SetTimeScale(0.25f);
  Frames(1);

  auto rise = [&] { return object->GetTransform().Position() - start; };
  Frames(12);
  ASSERT_TRUE(object);  // half the real rise time: a quarter of the way, by the quadratic ease-in
  EXPECT_NEAR(rise().z, 0.25f * 1.25f, 1e-4f);
  EXPECT_NEAR(rise().y, 0.f, 1e-5f);
  Frames(11);
  EXPECT_LT(rise().z, 1.25f - 1e-3f);
  Frames(1);  // 0.4 real s: top of the rise
  ASSERT_TRUE(object);
  EXPECT_NEAR(rise().z, 1.25f, 1e-5f);
  EXPECT_NEAR(popUp.cGroup->Alpha(), std::exp2(-10.f * 24.f / 96.f), 1e-4f);  // still fading

  Frames(95 - 24);  // 1.6 real s is 0.4 scaled s at a quarter speed
  ASSERT_TRUE(object);
  EXPECT_NEAR(rise().z, 1.25f, 1e-5f);
  EXPECT_GT(popUp.cGroup->Alpha(), 0.f);
  Frames(1);
  EXPECT_FALSE(object);
}

}  // namespace
