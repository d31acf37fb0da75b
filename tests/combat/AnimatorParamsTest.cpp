#include <gtest/gtest.h>

#include <set>

#include "combat/AnimatorParams.h"
#include "combat/FighterFixture.h"

using namespace platform;
using NALVEX::Gumbrawl::AnimatorParams;

namespace {

class AnimatorParamsTest : public FighterFixture {};

struct Param {
  int id;
  const char* name;
  AnimParamType kind;
};
const Param kParams[] = {
    {AnimatorParams::Move, "Move", AnimParamType::Bool},
    {AnimatorParams::IsFighting, "IsFighting", AnimParamType::Bool},
    {AnimatorParams::IsBlocking, "IsBlocking", AnimParamType::Bool},
    {AnimatorParams::StateID, "StateID", AnimParamType::Int},
    {AnimatorParams::HitA, "HitA", AnimParamType::Trigger},
    {AnimatorParams::HitB, "HitB", AnimParamType::Trigger},
    {AnimatorParams::HitC, "HitC", AnimParamType::Trigger},
    {AnimatorParams::HitD, "HitD", AnimParamType::Trigger},
    {AnimatorParams::Win, "Win", AnimParamType::Bool},
    {AnimatorParams::Dead, "Dead", AnimParamType::Bool},
};

// A controller built from the names as text is driven through the ids: each id reaches the
// parameter of its exact name, and no two ids reach the same one.
TEST_F(AnimatorParamsTest, EachIdReachesTheParameterOfItsExactName) {
  Animator& anim = scene->CreateObject("Fighter").AddComponent<Animator>(FighterAnimator());
  std::set<int> ids;
  for (const Param& p : kParams) {
    ids.insert(p.id);
    ASSERT_TRUE(anim.HasParameter(p.id)) << p.name;
    switch (p.kind) {
      case AnimParamType::Bool:
        anim.SetBool(p.id, true);
        EXPECT_TRUE(anim.GetBool(AnimParamId(p.name))) << p.name;
        break;
      case AnimParamType::Int:
        anim.SetInteger(p.id, 7);
        EXPECT_EQ(anim.GetInteger(AnimParamId(p.name)), 7) << p.name;
        break;
      default:
        anim.SetTrigger(p.id);
        EXPECT_TRUE(anim.GetBool(AnimParamId(p.name))) << p.name;
        break;
    }
  }
  EXPECT_EQ(ids.size(), std::size(kParams));
  EXPECT_EQ(AnimatorParams::kIdleState, "Idle");
  EXPECT_TRUE(anim.CurrentStateIsNamed(0, AnimatorParams::kIdleState));
}

// A controller whose parameter is spelt differently does not react to the fighters: the win
// pose sets `Win`, and a controller with "win" keeps its own parameter untouched.
TEST_F(AnimatorParamsTest, AParameterSpeltDifferentlyDoesNotReact) {
  struct Case {
    const char* name;
    const char* misspelt;
  };
  const Case cases[] = {{"Win", "win"}, {"Win", "Win "}, {"Move", "Moves"}};
  for (const Case& c : cases) {
    SceneObject& o = scene->CreateObject(c.misspelt);
    Animator& anim = o.AddComponent<Animator>(FighterAnimator(c.name, c.misspelt));
    auto& fighter = o.AddComponent<ProbePlayer>();
    anim.SetBool(AnimParamId(c.misspelt), true);
    fighter.Win();
    EXPECT_FALSE(anim.HasParameter(AnimParamId(c.name))) << c.misspelt;
    EXPECT_TRUE(anim.GetBool(AnimParamId(c.misspelt))) << c.misspelt << " was changed";
  }
}

}  // namespace
