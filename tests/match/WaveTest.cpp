// A wave from the play control to its end: who is put into the scene where, who is marked
// last, the reserve, the count, the warning sign, the two ends of a wave and the singleton.
#include <gtest/gtest.h>

#include <algorithm>

#include "MatchFixture.h"
#include "platform/core/Random.h"

namespace match_test {
namespace {

class MatchWave : public MatchFixture {
 protected:
  bool AtSomeSpawnPoint(const EnemyController& enemy, int points) const {
    for (int p = 0; p < points; ++p)
      if (glm::distance(enemy.GetTransform().Position(), EnemySpawn(p)) < 1e-4f) return true;
    return false;
  }
  bool WarningShown() { return scene->FindIncludingInactive("Warning")->ActiveSelf(); }
};

struct WaveCase {
  const char* name;
  RosterLayout layout;  // the wave played is the first of its level
  int spawnPoints;
  bool boss;
  int firstLiving;   // enemies in the scene when the wave begins
  int reserve;       // spawnableEnemies right after SpawnWave
  std::vector<int> livingAfterFall;  // living enemies after each fall but the last
};

// Every fall takes the first living enemy; a count of one living means it is marked last.
TEST_F(MatchWave, WaveLayoutsPlaceMarkAndReplaceEnemiesUntilTheWaveIsWon) {
  const WaveCase cases[] = {
      {"one spawn point", {{1, 1}}, 1, false, 1, 0, {}},
      {"two spawn points", {{2, 1}}, 2, false, 2, 0, {1}},
      {"four spawn points", {{4, 1}}, 4, false, 2, 2, {2, 2, 1}},
      {"boss wave of one", {{1}}, 1, true, 1, 0, {}},
      {"boss wave of three", {{3}}, 3, true, 1, 2, {1, 1}},
  };
  for (const WaveCase& c : cases) {
    SCOPED_TRACE(c.name);
    scene = &engine->LoadScene(c.name, [](platform::Scene&) {});
    Build(c.layout);
    Gc().StartGame();
    ASSERT_EQ(static_cast<int>(Living().size()), c.firstLiving);
    EXPECT_EQ(Gc().SpawnableEnemies(), c.reserve);
    EXPECT_EQ(Gc().totalEnemiesCount, c.spawnPoints);
    if (c.boss) {
      EXPECT_EQ(Living().front(), bosses[0]);
      EXPECT_EQ(bosses[0]->target.Get(), &player->Object());
      EXPECT_EQ(controls->GetTransform().ChildCount(), 2u);  // joystick and banner
    } else {
      for (int i = 0; i < c.firstLiving; ++i)
        EXPECT_NEAR(glm::distance(Living()[i]->GetTransform().Position(), EnemySpawn(i)), 0.f, 1e-4f);
    }
    EXPECT_EQ(Living().front()->isLastEnemy, c.firstLiving == 1);

    for (std::size_t k = 0; k < c.livingAfterFall.size(); ++k) {
      SCOPED_TRACE("after fall " + std::to_string(k + 1));
      Fall(*Living().front());
      const auto living = Living();
      ASSERT_EQ(static_cast<int>(living.size()), c.livingAfterFall[k]);
      for (EnemyController* e : living) {
        EXPECT_EQ(e->isLastEnemy, living.size() == 1);
        EXPECT_TRUE(AtSomeSpawnPoint(*e, c.spawnPoints));
      }
      EXPECT_EQ(Gc().totalEnemiesKilled, static_cast<int>(k + 1));
      for (int i = 0; i < c.spawnPoints; ++i)
        EXPECT_EQ(indicators[i]->color,
                  i <= static_cast<int>(k) ? kKilledColor.ToFloat() : kDefaultColor.ToFloat());
      EXPECT_FALSE(Gc().isGameOver);
    }
    Fall(*Living().front());
    EXPECT_TRUE(Living().empty());
    EXPECT_EQ(Gc().SpawnableEnemies(), 0);
    EXPECT_TRUE(Gc().isGameOver);
    EXPECT_EQ(engine->GetSettings().GetInt("SubLevelIndex", -1), 0);
  }
}

TEST_F(MatchWave, TheFightersOwnFallEndsTheWaveAndTheCameraGoesToTheSide) {
  Build({{2, 1}});
  Gc().StartGame();
  Frames(1);  // the enemies' first frame
  auto living = Living();
  static_cast<FallingEnemy*>(living[0])->Dead();
  EXPECT_EQ(Gc().totalEnemiesKilled, 1);
  EXPECT_TRUE(living[1]->isLastEnemy);
  EXPECT_TRUE(Gc().joystick->cameraControlOn);
  static_cast<FallingEnemy*>(living[1])->Dead();
  EXPECT_TRUE(Gc().isGameOver);
  EXPECT_EQ(engine->GetSettings().GetInt("TotalLevelPassed", -1), 0);
  // The win resets the rage meter (camera to the joystick), then the last fall takes it.
  EXPECT_FALSE(Gc().joystick->cameraControlOn);
  EXPECT_TRUE(rageCam->isOn);
}

TEST_F(MatchWave, TheBossBannerShowsUnderTheControlsForTwoSeconds) {
  Build({{1}});
  Gc().StartGame();
  platform::Transform* banner = controls->GetTransform().Find("BossFight");
  ASSERT_NE(banner, nullptr);
  EXPECT_EQ(banner->LocalPosition(), glm::vec3(0.f, 40.f, 0.f));
  Frames(119);
  EXPECT_NE(controls->GetTransform().Find("BossFight"), nullptr);
  Frames(2);
  EXPECT_EQ(controls->GetTransform().Find("BossFight"), nullptr);
}

TEST_F(MatchWave, ALaterAttackKeepsTheWarningSignUpTwoSecondsAfterItBegan) {
  Build({{2, 1}});
  Gc().StartGame();
  Gc().Warning();
  EXPECT_TRUE(WarningShown());
  Frames(90);  // 1.5 s
  Gc().Warning();
  Frames(90);  // 3.0 s: the first call would have hidden it at 2.0
  EXPECT_TRUE(WarningShown());
  Frames(29);
  EXPECT_TRUE(WarningShown());
  Frames(2);  // past 3.5 s
  EXPECT_FALSE(WarningShown());
}

TEST_F(MatchWave, AWonWaveHidesTheWarningAtOnceAndALostOneLeavesIt) {
  Build({{1, 1}});
  Gc().StartGame();
  Gc().Warning();
  player->isDead = true;
  Gc().GameOver();
  EXPECT_TRUE(WarningShown());
  Frames(125);
  EXPECT_FALSE(WarningShown());

  scene = &engine->LoadScene("Won", [](platform::Scene&) {});
  Build({{1, 1}});
  Gc().StartGame();
  Gc().Warning();
  Fall(*Living().front());
  EXPECT_FALSE(WarningShown());
  EXPECT_FALSE(Gc().IsInvoking("ResetWarning"));
}

TEST_F(MatchWave, AWonWaveSwitchesInputOffPosesTheFighterAndHidesTheControls) {
  Build({{1, 1}});
  Gc().StartGame();
  auto* meter = NALVEX::Gumbrawl::RageMeter::instance.Get();
  meter->rageMeter->SetValue(7.f);
  Gc().RageCam(2.f);
  Fall(*Living().front());
  EXPECT_TRUE(input->isDisabled);
  EXPECT_FALSE(controls->ActiveSelf());
  EXPECT_EQ(meter->rageMeter->Value(), 0.f);
  // The rage meter's reset gives the camera back to the joystick.
  EXPECT_TRUE(Gc().joystick->cameraControlOn);
  EXPECT_FALSE(rageCam->isOn);
}

TEST_F(MatchWave, AfterGameOverALateLastKillCountsButDoesNotWinTheWave) {
  Build({{2, 1}});
  Gc().StartGame();
  Fall(*Living().front());
  player->isDead = true;
  Gc().GameOver();
  EXPECT_TRUE(Gc().isGameOver);
  EXPECT_TRUE(input->isDisabled);
  EXPECT_FALSE(controls->ActiveSelf());

  input->EnableInputs();
  controls->SetActive(true);
  Fall(*Living().front());
  EXPECT_EQ(Gc().totalEnemiesKilled, 2);
  EXPECT_EQ(indicators[1]->color, kKilledColor.ToFloat());
  // LevelCompleted did nothing: no save, input and controls as they were.
  EXPECT_FALSE(engine->GetSettings().HasKey("SubLevelIndex"));
  EXPECT_FALSE(input->isDisabled);
  EXPECT_TRUE(controls->ActiveSelf());
  // A second GameOver does nothing either.
  Gc().GameOver();
  EXPECT_FALSE(input->isDisabled);
}

TEST_F(MatchWave, NextWaveAfterALossClearsOrdinaryEnemiesAndSetsTheSameWaveUp) {
  Build({{4, 1}});
  Gc().StartGame();
  Fall(*Living().front());
  const auto survivors = Living();
  ASSERT_EQ(survivors.size(), 2u);
  player->isDead = true;
  Gc().GameOver();
  Gc().NextWave();
  for (EnemyController* e : survivors) EXPECT_TRUE(e->Object().IsDestroying());
  Frames(1);
  EXPECT_TRUE(Living().empty());
  EXPECT_EQ(Gc().SubLevelIndex(), 0);
  EXPECT_EQ(Gc().totalEnemiesKilled, 0);
  EXPECT_EQ(Gc().SpawnableEnemies(), 4);
  EXPECT_EQ(indicators[0]->color, kDefaultColor.ToFloat());
  EXPECT_TRUE(Gc().isGameOver);  // until play is pressed
  EXPECT_FALSE(input->isDisabled);
  EXPECT_TRUE(menu->ActiveSelf());
  EXPECT_FALSE(scoreBoard->ActiveSelf());
  EXPECT_FALSE(player->isDead);
  Gc().StartGame();
  EXPECT_FALSE(Gc().isGameOver);
  EXPECT_EQ(Living().size(), 2u);
  EXPECT_EQ(Gc().SpawnableEnemies(), 2);
}

TEST_F(MatchWave, NextWaveAfterALossKeepsAFightingBossWithFullHealth) {
  Build({{3}});
  Gc().StartGame();
  Frames(1);  // the boss's first frame gives it its starting health
  bosses[0]->currentHealth = 3;
  player->isDead = true;
  Gc().GameOver();
  Gc().NextWave();
  Frames(1);
  EXPECT_FALSE(bosses[0]->Object().IsDestroying());
  EXPECT_EQ(Living(), std::vector<EnemyController*>{bosses[0]});
  EXPECT_EQ(bosses[0]->currentHealth, bosses[0]->startingHealth);
  EXPECT_EQ(Gc().SpawnableEnemies(), 3);
  Gc().StartGame();
  EXPECT_EQ(Living(), std::vector<EnemyController*>{bosses[0]});
  EXPECT_TRUE(bosses[0]->isLastEnemy);
}

TEST_F(MatchWave, NextWaveHidesAndDisablesBothScoreBoardButtons) {
  Build({{1, 1}});
  Gc().StartGame();
  Fall(*Living().front());
  Gc().NextWave();
  for (const char* name : {"ScoreBoard/Claim", "ScoreBoard/NextWave"}) {
    platform::SceneObject* button = scene->FindIncludingInactive(name);
    ASSERT_NE(button, nullptr) << name;
    EXPECT_FALSE(button->ActiveSelf()) << name;
    EXPECT_FALSE(button->GetComponent<platform::Animator>()->Enabled()) << name;
  }
}

TEST_F(MatchWave, HandlersAreAddedOnTheFirstFrame) {
  Build({{1, 1}}, /*runFirstFrame=*/false);
  EXPECT_EQ(Gc().onEnemyKilled.ListenerCount(), 0u);
  EXPECT_EQ(Gc().onLevelCompleted.ListenerCount(), 0u);
  EXPECT_EQ(Gc().onLevelChanged.ListenerCount(), 0u);
  Frames(1);
  EXPECT_EQ(Gc().onEnemyKilled.ListenerCount(), 1u);
  EXPECT_EQ(Gc().onLevelCompleted.ListenerCount(), 1u);
  EXPECT_EQ(Gc().onLevelChanged.ListenerCount(), 1u);
}

TEST_F(MatchWave, ASecondControllerRemovesItselfAndTheFirstKeepsWorking) {
  Build({{2, 1}});
  const std::size_t cells = PanelCells().size();
  platform::SceneObject& holder = scene->CreateObject("Second");
  holder.SetActive(false);
  GameController& second = holder.AddComponent<GameController>();
  second.levels = Gc().levels;
  second.levelInfoPanel = panel;
  second.levelInfoBar = Gc().levelInfoBar;
  holder.SetActive(true);
  Frames(1);
  EXPECT_EQ(scene->FindIncludingInactive("Second"), nullptr);
  EXPECT_EQ(GameController::instance.Get(), controller);
  EXPECT_EQ(PanelCells().size(), cells);  // its opening sequence never ran
  Gc().StartGame();
  Fall(*Living().front());
  Fall(*Living().front());
  EXPECT_TRUE(Gc().isGameOver);
  EXPECT_EQ(engine->GetSettings().GetInt("SubLevelIndex", -1), 0);
}

TEST_F(MatchWave, ANewSceneMakesANewController) {
  Build({{1, 1}});
  scene = &engine->LoadScene("Reload", [](platform::Scene&) {});
  EXPECT_FALSE(GameController::instance);
  Build({{1, 1}});
  EXPECT_EQ(GameController::instance.Get(), controller);
}

TEST_F(MatchWave, SpawningPlacesTheFighterWithItsCapsuleOnAgain) {
  Store(0, 1, 0);
  Build({{1, 1, 1}});
  player->GetTransform().SetPosition({50.f, 0.f, 50.f});
  Gc().StartGame();
  EXPECT_NEAR(glm::distance(player->GetTransform().Position(), PlayerSpawn(0, 1)), 0.f, 1e-5f);
  EXPECT_NEAR(player->GetTransform().EulerAngles().y, 90.f, 1e-3f);
  EXPECT_TRUE(player->MovementCapsule()->Enabled());
}

TEST_F(MatchWave, ReplacementsDrawEverySpawnPointOverManySeeds) {
  // The draw is uniform over all points of the wave, the first two included.
  std::vector<int> hits(4, 0);
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    platform::Random::Seed(seed);
    scene = &engine->LoadScene("Seed", [](platform::Scene&) {});
    Build({{4, 1}});
    Gc().StartGame();
    const auto before = scene->FindComponents<EnemyController>();
    Fall(*Living().front());
    for (EnemyController* e : scene->FindComponents<EnemyController>()) {
      if (std::find(before.begin(), before.end(), e) != before.end()) continue;
      for (int p = 0; p < 4; ++p)
        if (glm::distance(e->GetTransform().Position(), EnemySpawn(p)) < 1e-4f) ++hits[p];
    }
  }
  EXPECT_EQ(hits[0] + hits[1] + hits[2] + hits[3], 40);
  for (int p = 0; p < 4; ++p) EXPECT_GT(hits[p], 0) << "spawn point " << p;
}

// A boss is destroyed 3 s after it falls, its spawn point with it. A replacement drawn at that
// point still comes (at the point's pose), and a boss wave fought again after its boss fell
// has its boss back: neither wave can be left without an enemy to win it.
TEST_F(MatchWave, AFallenBossesSpawnPointStillServesAndItsWaveGetsItsBossBack) {
  constexpr int kFallFrames = 4 * 60;  // past the 3 s after which a fallen fighter goes
  int drewTheBossPoint = 0;
  for (std::uint64_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    platform::Random::Seed(seed);
    scene = &engine->LoadScene("Seed", [](platform::Scene&) {});
    Build({{3}});
    Gc().StartGame();
    Frames(1);
    const platform::Ref<EnemyController> boss(*bosses[0]);
    static_cast<FallingEnemy*>(bosses[0])->Dead();
    Frames(kFallFrames);
    ASSERT_FALSE(boss) << "the boss has gone";
    ASSERT_EQ(Living().size(), 1u);
    Fall(*Living().front());
    const auto living = Living();
    ASSERT_EQ(living.size(), 1u) << "the reserve's last enemy came";
    if (glm::distance(living[0]->GetTransform().Position(), EnemySpawn(0)) < 1e-4f) ++drewTheBossPoint;
  }
  EXPECT_GT(drewTheBossPoint, 0) << "some seed drew the boss's point";

  // The same wave again, lost after the boss fell.
  player->isDead = true;
  Gc().GameOver();
  Gc().NextWave();
  Frames(1);
  player->isDead = false;
  Gc().StartGame();
  Frames(1);
  const auto living = Living();
  ASSERT_EQ(living.size(), 1u);
  EnemyController& boss = *living[0];
  EXPECT_TRUE(boss.isBoss);
  EXPECT_TRUE(boss.isLastEnemy);
  EXPECT_EQ(boss.currentHealth, boss.startingHealth);
  EXPECT_EQ(boss.Object().Name(), "L0W0Enemy0");
  EXPECT_LT(glm::distance(boss.GetTransform().Position(), EnemySpawn(0)), 1e-4f);
}

}  // namespace
}  // namespace match_test
