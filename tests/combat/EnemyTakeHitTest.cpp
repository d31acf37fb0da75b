#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "combat/AnimatorParams.h"
#include "combat/FightFixture.h"

using namespace platform;
using NALVEX::Gumbrawl::AnimatorParams;

namespace {

// Blows of the player on one enemy standing 5 units ahead of the fighter: a boss that stands
// still (no target of its own) and wears its own outfit's faces unless a case says otherwise.
class EnemyTakeHitTest : public FightFixture {
 protected:
  void SetUp() override {
    FightFixture::SetUp();
    MakeFight(1);
  }
  ProbeEnemy& Enemy(int startingHealth, int bossIndex = -1) {
    ProbeEnemy& e = MakeDressedEnemy("Enemy" + std::to_string(++made), {0, 0, 5});
    e.isBoss = true;
    e.startingHealth = startingHealth;
    e.bossIndex = bossIndex;
    Frames(2);  // its first frame, then its face changer's
    return e;
  }
  // Hit effect copies at the scene root.
  int HitFxCopies() const {
    int n = 0;
    for (const Transform* root : scene->Roots())
      if (root->Object().Name().rfind("HitFx", 0) == 0 && !root->Object().IsDestroying()) ++n;
    return n;
  }
  static std::vector<bool> Triggers(const Animator& a) {
    return {a.GetBool(AnimatorParams::HitA), a.GetBool(AnimatorParams::HitB), a.GetBool(AnimatorParams::HitC),
            a.GetBool(AnimatorParams::HitD)};
  }
  static void ClearTriggers(Animator& a) {
    for (int id : {AnimatorParams::HitA, AnimatorParams::HitB, AnimatorParams::HitC, AnimatorParams::HitD})
      a.ResetTrigger(id);
  }
  int made = 0;
};

// The face changes only when a blow leaves the health exactly on three quarters or half of the
// starting health (truncated), each time with hit particles; at 0 or below the enemy falls.
TEST_F(EnemyTakeHitTest, FacesChangeExactlyOnTheThresholdsAndTheEnemyFallsAtZero) {
  struct Case {
    const char* what;
    int startingHealth, blow, bossIndex;
    std::vector<std::string> faces;  // after each blow that leaves it standing
    int hitFx;
  };
  // A boss keeps its model's look ("scene0") until a threshold; then its own outfit's faces.
  const std::string f0 = "scene0", f1 = "outfit0-face1", f2 = "outfit0-face2";
  const Case cases[] = {
      {"health 10, blows of 1: faces at 7 and 5, the tenth blow kills", 10, 1, -1,
       {f0, f0, f1, f1, f2, f2, f2, f2, f2}, 2},
      {"health 10, rage blows of 2: 8, 6, 4, 2 step over both thresholds", 10, 2, -1, {f0, f0, f0, f0}, 0},
      {"health 1: both thresholds are 0, so the first blow changes the face", 1, 1, -1, {f1}, 1},
      {"the blocking boss's own faces, health 4: at 3 and 2", 4, 1, 2, {"boss2-face1", "boss2-face2", "boss2-face2"}, 2},
  };
  for (const Case& c : cases) {
    ProbeEnemy& e = Enemy(c.startingHealth, c.bossIndex);
    ASSERT_EQ(Face(e), f0) << c.what;
    const int fxBefore = HitFxCopies();
    const std::size_t popUpsBefore = PopUps().size();
    for (std::size_t i = 0; i < c.faces.size(); ++i) {
      e.TakeHit(0, c.blow);
      EXPECT_EQ(e.currentHealth, c.startingHealth - c.blow * static_cast<int>(i + 1)) << c.what;
      EXPECT_FALSE(e.isDead) << c.what << ", blow " << i + 1;
      EXPECT_EQ(Face(e), c.faces[i]) << c.what << ", blow " << i + 1;
    }
    e.TakeHit(0, c.blow);
    EXPECT_TRUE(e.isDead) << c.what << ": the last blow kills";
    EXPECT_LE(e.currentHealth, 0) << c.what;
    EXPECT_EQ(HitFxCopies() - fxBefore, c.hitFx) << c.what;
    const std::vector<std::string> popUps = PopUps();
    ASSERT_EQ(popUps.size() - popUpsBefore, c.faces.size() + 1) << c.what << ": a number for every blow";
    EXPECT_EQ(popUps.back(), "-" + std::to_string(c.blow)) << c.what;
    Frames(1);
  }
}

// Which blows land, and which play a hit reaction: none while blocking or dead; an enemy
// winding up an attack in its resting stance takes the damage but is not interrupted.
TEST_F(EnemyTakeHitTest, HitReactionsFollowTheTableUnlessTheEnemyWindsUpInIdle) {
  enum { A, B, C, D, None };
  struct Case {
    const char* what;
    bool blocking, dead, goingToAttack;
    const char* state;
    int hitID;
    int trigger;
    bool lands;
  };
  const Case cases[] = {
      {"hit 0", false, false, false, "Fight", 0, A, true},
      {"hit 1", false, false, false, "Fight", 1, D, true},
      {"hit 2", false, false, false, "Fight", 2, A, true},
      {"hit 3", false, false, false, "Fight", 3, C, true},
      {"hit 4", false, false, false, "Fight", 4, B, true},
      {"hit 5", false, false, false, "Fight", 5, A, true},
      {"hit 6", false, false, false, "Fight", 6, D, true},
      {"hit 7", false, false, false, "Fight", 7, D, true},
      {"hit 8", false, false, false, "Fight", 8, C, true},
      {"hit 9", false, false, false, "Fight", 9, A, true},
      {"hit 10 has no reaction", false, false, false, "Fight", 10, None, true},
      {"hit -1 has no reaction", false, false, false, "Fight", -1, None, true},
      {"resting, not about to attack", false, false, false, "Idle", 4, B, true},
      {"winding up, resting", false, false, true, "Idle", 4, None, true},
      {"winding up, already striking", false, false, true, "Fight", 4, B, true},
      {"blocking", true, false, false, "Fight", 4, None, false},
      {"blocking while winding up", true, false, true, "Idle", 4, None, false},
      {"dead", false, true, false, "Fight", 4, None, false},
  };
  ProbeEnemy& e = Enemy(100);
  Animator& a = *e.Object().GetComponent<Animator>();
  for (const Case& c : cases) {
    e.isBlocking = c.blocking;
    e.isDead = c.dead;
    e.goingToAttack = c.goingToAttack;
    a.Play(c.state);
    ClearTriggers(a);
    const int health = e.currentHealth;
    const std::size_t popUps = PopUps().size();
    e.TakeHit(c.hitID, 1);
    std::vector<bool> want(4, false);
    if (c.trigger != None) want[static_cast<std::size_t>(c.trigger)] = true;
    EXPECT_EQ(Triggers(a), want) << c.what;
    EXPECT_EQ(e.currentHealth, health - (c.lands ? 1 : 0)) << c.what;
    EXPECT_EQ(PopUps().size(), popUps + (c.lands ? 1u : 0u)) << c.what;
  }
}

// The same, through the real attack routine: during the 0.5 s warning a resting enemy loses
// health and shows the number, with no reaction.
TEST_F(EnemyTakeHitTest, ABlowDuringTheWarningCostsHealthWithoutAReaction) {
  ProbeEnemy& e = Enemy(10);
  Animator& a = *e.Object().GetComponent<Animator>();
  e.Invoke("AttackRandomlyF", 0.f);
  Frames(1);
  ASSERT_TRUE(e.goingToAttack);
  ASSERT_TRUE(a.CurrentStateIsNamed(0, "Idle"));
  e.TakeHit(3, 1);
  EXPECT_EQ(e.currentHealth, 9);
  EXPECT_EQ(PopUps(), std::vector<std::string>{"-1"});
  EXPECT_EQ(Triggers(a), std::vector<bool>(4, false));
}

// The number stands 1.5 above the enemy along its up direction, turned half round about the
// vertical from the enemy, so it faces the fighter that struck.
TEST_F(EnemyTakeHitTest, TheDamageNumberStandsAboveTheEnemyFacingBack) {
  ProbeEnemy& e = Enemy(10);
  e.GetTransform().SetPosition({1.f, 0.f, 5.f});
  e.GetTransform().SetRotation(QuatFromEuler({0.f, 30.f, 0.f}));
  e.TakeHit(0, 2);
  const auto popUps = scene->FindComponents<NALVEX::Gumbrawl::DamagePopUp>();
  ASSERT_EQ(popUps.size(), 1u);
  const Transform& t = popUps[0]->GetTransform();
  EXPECT_NEAR(glm::distance(t.Position(), glm::vec3(1.f, 1.5f, 5.f)), 0.f, 1e-5f);
  EXPECT_NEAR(std::abs(glm::dot(t.Rotation(), QuatFromEuler({0.f, 210.f, 0.f}))), 1.f, 1e-5f);
}

// A replayed wave gives the boss back its health, its unhurt face and its agent.
TEST_F(EnemyTakeHitTest, ResetDefaultsRestoresTheUnhurtFace) {
  ProbeEnemy& e = Enemy(10);
  for (int i = 0; i < 5; ++i) e.TakeHit(0, 1);
  ASSERT_EQ(Face(e), "outfit0-face2");
  e.agent->SetEnabled(false);
  e.ResetDefaults();
  EXPECT_EQ(Face(e), "outfit0-face0");
  EXPECT_EQ(e.currentHealth, 10);
  EXPECT_TRUE(e.agent->Enabled());
}

}  // namespace
