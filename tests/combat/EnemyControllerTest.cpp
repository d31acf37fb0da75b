#include <gtest/gtest.h>

#include <vector>

#include "combat/AnimatorParams.h"
#include "combat/FighterFixture.h"
#include "platform/core/Log.h"
#include "platform/time/Clock.h"
#include "platform/ui/Slider.h"
#include "rage/RageCam.h"
#include "rage/RageMeter.h"
#include "rage/TimeManager.h"

using namespace platform;
using NALVEX::Gumbrawl::AnimatorParams;
using NALVEX::Gumbrawl::EnemyController;
using NALVEX::Gumbrawl::GameController;
using NALVEX::Gumbrawl::RageCam;
using NALVEX::Gumbrawl::RageMeter;
using NALVEX::Gumbrawl::TimeManager;

namespace {

class EnemyControllerTest : public FighterFixture {
 protected:
  // The match of `spawnPoints` enemies, with a rage meter, a rage camera and slow motion,
  // its wave begun.
  GameController& StartWave(int spawnPoints) {
    MakePlayer();
    cam = &scene->CreateObject("Camera").AddComponent<RageCam>();
    scene->CreateObject("Time").AddComponent<TimeManager>();
    SceneObject& meter = scene->CreateObject("RageMeter");
    meter.SetActive(false);
    meter.AddComponent<RageMeter>().rageMeter = scene->CreateObject("RageBar").AddComponent<Slider>();
    meter.SetActive(true);
    GameController& match = MakeMatch(spawnPoints);
    match.rageCam = *cam;
    Frames(1);
    match.StartGame();
    Frames(1);
    return match;
  }
  static bool Moving(const EnemyController& e) {
    return e.Object().GetComponent<Animator>()->GetBool(AnimatorParams::Move);
  }
  RageCam* cam = nullptr;
};

TEST_F(EnemyControllerTest, FirstFrameSetsHealthAndAgentAndAnOrdinaryEnemyFindsThePlayer) {
  MakePlayer();
  MakeMatch(1);
  ProbeEnemy& ordinary = MakeEnemy("Ordinary", {0, 0, 5});
  ProbeEnemy& boss = MakeEnemy("Boss", {0, 0, 8});
  boss.isBoss = true;
  ordinary.startingHealth = boss.startingHealth = 7;
  EXPECT_FALSE(ordinary.target) << "found on the first frame, not at creation";
  Frames(1);
  for (ProbeEnemy* e : {&ordinary, &boss}) {
    EXPECT_EQ(e->currentHealth, 7) << e->Object().Name();
    EXPECT_EQ(e->agent.Get(), e->Object().GetComponent<NavMeshAgent>()) << e->Object().Name();
  }
  // Both start out fighting; out of range, the first frame's update turns the one with a
  // target to chasing, while the boss without one stays as it started.
  EXPECT_FALSE(ordinary.isFighting);
  EXPECT_TRUE(boss.isFighting);
  EXPECT_EQ(ordinary.target.Get(), &player->Object());
  EXPECT_FALSE(boss.target) << "a boss waits for SetTarget";
  boss.SetTarget(player->Object());
  EXPECT_EQ(boss.target.Get(), &player->Object());
}

// The kill is reported after the fighter counts as dead, then the fall plays, the capsule
// leaves the target search and the object goes 3 scaled seconds later.
TEST_F(EnemyControllerTest, DeadReportsTheKillThenFallsAndGoes) {
  GameController& match = StartWave(2);
  const std::vector<ProbeEnemy*> enemies = Enemies();
  ASSERT_EQ(enemies.size(), 2u);
  ProbeEnemy& first = *enemies[0];
  std::vector<bool> deadWhenReported;
  match.onEnemyKilled.AddListener([&] { deadWhenReported.push_back(first.isDead); });

  LogCapture log;
  first.Dead();
  EXPECT_EQ(deadWhenReported, std::vector<bool>{true});
  EXPECT_EQ(match.totalEnemiesKilled, 1) << "the match controller counted it";
  EXPECT_TRUE(enemies[1]->isLastEnemy) << "and no longer counts the fallen one as alive";
  EXPECT_TRUE(log.Contains("DEAD"));
  EXPECT_TRUE(first.Object().GetComponent<Animator>()->GetBool(AnimatorParams::Dead));
  EXPECT_FALSE(first.Object().GetComponent<CharacterCapsule>()->Enabled());

  const Ref<SceneObject> fallen = first.Object();
  Frames(2 * 60 + 59);  // 2.9833 s
  EXPECT_TRUE(fallen) << "still there just before 3 s";
  Frames(1);
  EXPECT_FALSE(fallen) << "gone at 3 s";
}

// Only the last enemy's fall hands the camera to the rage camera (damping 10, after the won
// wave's own camera reset) and begins slow motion one frame later.
TEST_F(EnemyControllerTest, OnlyTheLastEnemysFallTurnsToTheRageCameraAndSlowMotion) {
  struct Case {
    const char* what;
    int spawnPoints;
    bool rageView;
  };
  const Case cases[] = {{"not the last enemy", 2, false}, {"the last enemy", 1, true}};
  for (const Case& c : cases) {
    if (&c != cases) {  // a fresh engine and scene per case
      TearDown();
      SetUp();
    }
    GameController& match = StartWave(c.spawnPoints);
    ProbeEnemy& victim = *Enemies().front();
    ASSERT_EQ(victim.isLastEnemy, c.rageView) << c.what;
    cam->isOn = false;
    victim.Dead();
    EXPECT_EQ(cam->isOn, c.rageView) << c.what;
    EXPECT_EQ(match.joystick->cameraControlOn, !c.rageView) << c.what;
    EXPECT_EQ(match.isGameOver, c.rageView) << c.what << ": the wave ended inside the fall";
    Frames(1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f) << c.what;
    Frames(1);
    EXPECT_FLOAT_EQ(Time::timeScale(), c.rageView ? 0.2f : 1.f) << c.what;
    if (c.rageView) {
      // The glide closes 10 × the scaled frame time of the way to the fighter's right side.
      const glm::vec3 before = cam->GetTransform().Position();
      const glm::vec3 side = player->GetTransform().Position() + 3.f * player->GetTransform().Right() +
                             1.25f * player->GetTransform().Up();
      Frames(1);
      const float t = 10.f * 0.2f / 60.f;
      const glm::vec3 want = before + (side - before) * t;
      const glm::vec3 got = cam->GetTransform().Position();
      EXPECT_NEAR(got.x, want.x, 1e-4f);
      EXPECT_NEAR(got.y, want.y, 1e-4f);
      EXPECT_NEAR(got.z, want.z, 1e-4f);
    }
  }
}

// While the match is over every enemy, dead or alive, drops its pending attack and steering
// calls each frame before they can fire, and stands still with its agent off.
TEST_F(EnemyControllerTest, WhileTheMatchIsOverEveryEnemyStopsEveryFrame) {
  GameController& match = StartWave(2);
  const std::vector<ProbeEnemy*> enemies = Enemies();
  ASSERT_EQ(enemies.size(), 2u);
  for (ProbeEnemy* e : enemies) {
    e->Object().GetComponent<Animator>()->SetBool(AnimatorParams::Move, true);
    e->InvokeRepeating("SetAgentDestination", 0.f, 0.2f);
    e->Invoke("AttackRandomlyF", 0.5f);
    e->Invoke("BlockRandomlyF", 0.5f);
  }
  const int steeredBefore = enemies[0]->steerCalls;
  Frames(1);
  EXPECT_GT(enemies[0]->steerCalls, steeredBefore) << "a running match leaves the calls alone";
  EXPECT_TRUE(enemies[0]->IsInvoking("SetAgentDestination"));
  EXPECT_TRUE(enemies[0]->IsInvoking("AttackRandomlyF"));

  enemies[1]->Dead();  // not the last: the wave goes on
  match.GameOver();
  Frames(1);
  for (ProbeEnemy* e : enemies) {
    const std::string what = e->isDead ? "dead enemy" : "living enemy";
    EXPECT_FALSE(e->IsInvoking("AttackRandomlyF")) << what;
    EXPECT_FALSE(e->IsInvoking("SetAgentDestination")) << what;
    EXPECT_TRUE(e->IsInvoking("BlockRandomlyF")) << what << ": a pending block is never cancelled";
    EXPECT_FALSE(e->agent->Enabled()) << what;
    EXPECT_FALSE(e->isFighting) << what;
    EXPECT_FALSE(Moving(*e)) << what;
  }

  // A call scheduled between two frames of a finished match is cancelled before it is due.
  ProbeEnemy& living = *enemies[0];
  const int steered = living.steerCalls;
  living.Invoke("AttackRandomlyF", 0.f);
  living.Invoke("SetAgentDestination", 0.f);
  living.agent->SetEnabled(true);
  Frames(30);
  EXPECT_EQ(living.attackCalls, 0);
  EXPECT_EQ(living.steerCalls, steered);
  EXPECT_FALSE(living.agent->Enabled());
}

TEST_F(EnemyControllerTest, ResetDefaultsRestoresHealthAndAgentOnly) {
  GameController& match = StartWave(1);
  ProbeEnemy& boss = *Enemies().front();
  boss.startingHealth = 9;
  boss.currentHealth = 2;
  match.GameOver();
  Frames(1);
  ASSERT_FALSE(boss.agent->Enabled());
  boss.isDead = true;

  boss.ResetDefaults();
  EXPECT_EQ(boss.currentHealth, 9);
  EXPECT_TRUE(boss.agent->Enabled());
  EXPECT_FALSE(boss.isFighting) << "left as the stop set it";
  EXPECT_TRUE(boss.isDead) << "left alone";
}

}  // namespace
