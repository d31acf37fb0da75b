// The progress record: loaded when the controller is made, saved when a wave is won, advanced
// by the next-wave button, and the two mended edges (stored indices outside the roster, the
// end of the roster).
#include <gtest/gtest.h>

#include <climits>

#include "MatchFixture.h"

namespace match_test {
namespace {

class MatchProgress : public MatchFixture {
 protected:
  // Wins the current wave: start it, fell every enemy (the last fall ends the wave).
  void WinWave() {
    Gc().StartGame();
    while (!Gc().isGameOver) {
      auto living = Living();
      ASSERT_FALSE(living.empty()) << "the wave ran out of enemies before it was won";
      Fall(*living.front());
    }
  }
  void LoseWave() {
    Gc().StartGame();
    player->isDead = true;
    Gc().GameOver();
  }
  int Stored(const char* key) { return engine->GetSettings().GetInt(key, -100); }
};

TEST_F(MatchProgress, EmptyStoreStartsAtTheFirstWaveWithTheLevelAndFighterInPlace) {
  Build({{1, 1}, {1}});
  EXPECT_EQ(Gc().LevelIndex(), 0);
  EXPECT_EQ(Gc().SubLevelIndex(), 0);
  EXPECT_EQ(Gc().TotalLevelPassed(), 0);
  EXPECT_EQ(scene->Find("WaveTitle")->GetComponent<platform::Text>()->text, "LEVEL 01");
  EXPECT_EQ(scene->Find("LevelName")->GetComponent<platform::Text>()->text, "Level name 0");
  EXPECT_TRUE(levelObjects[0]->ActiveSelf());
  EXPECT_FALSE(levelObjects[1]->ActiveSelf());
  const platform::Transform& fighter = player->GetTransform();
  EXPECT_NEAR(glm::distance(fighter.Position(), PlayerSpawn(0, 0)), 0.f, 1e-5f);
  EXPECT_NEAR(fighter.EulerAngles().y, 90.f, 1e-3f);
  EXPECT_TRUE(player->MovementCapsule()->Enabled());
  // Nothing is written until a wave is won.
  EXPECT_FALSE(engine->GetSettings().HasKey("LevelIndex"));
}

TEST_F(MatchProgress, AWinSavesTheWaveJustWonAndTheButtonMovesOneAhead) {
  Store(0, 2, 7);
  Build({{1, 1, 1, 1, 1}});
  WinWave();
  // Saved at the win, still naming the wave just won.
  EXPECT_EQ(Stored("LevelIndex"), 0);
  EXPECT_EQ(Stored("SubLevelIndex"), 2);
  EXPECT_EQ(Stored("TotalLevelPassed"), 7);

  Gc().NextWave();
  EXPECT_EQ(Gc().LevelIndex(), 0);
  EXPECT_EQ(Gc().SubLevelIndex(), 3);
  EXPECT_EQ(Gc().TotalLevelPassed(), 8);
  EXPECT_EQ(Stored("SubLevelIndex"), 2);
  EXPECT_EQ(Stored("TotalLevelPassed"), 7);
  EXPECT_EQ(scene->Find("WaveTitle")->GetComponent<platform::Text>()->text, "LEVEL 09");
  // Within the level the fighter is placed when the next wave spawns, not before.
  EXPECT_NEAR(glm::distance(player->GetTransform().Position(), PlayerSpawn(0, 2)), 0.f, 1e-5f);
  Gc().StartGame();
  EXPECT_NEAR(glm::distance(player->GetTransform().Position(), PlayerSpawn(0, 3)), 0.f, 1e-5f);
}

TEST_F(MatchProgress, WinningABossWaveMovesToTheNextLevelAndItsEnvironment) {
  Build({{1, 1, 1, 1, 1}, {2, 1}});
  for (int w = 0; w < 5; ++w) {
    WinWave();
    Gc().NextWave();
  }
  EXPECT_EQ(Gc().LevelIndex(), 1);
  EXPECT_EQ(Gc().SubLevelIndex(), 0);
  EXPECT_FALSE(levelObjects[0]->ActiveSelf());
  EXPECT_TRUE(levelObjects[1]->ActiveSelf());
  EXPECT_EQ(scene->Find("LevelName")->GetComponent<platform::Text>()->text, "Level name 1");
  // The title counts on across levels: five waves won, so the sixth.
  EXPECT_EQ(scene->Find("WaveTitle")->GetComponent<platform::Text>()->text, "LEVEL 06");
  auto& render = platform::RenderSettings::Of(*scene);
  EXPECT_EQ(render.sun.Get(), suns[1]);
  EXPECT_TRUE(render.fog);
  Frames(1);  // the old cells go at the end of the frame
  EXPECT_EQ(PanelCells().size(), 2u);
  // On a level change the fighter is placed at once.
  EXPECT_NEAR(glm::distance(player->GetTransform().Position(), PlayerSpawn(1, 0)), 0.f, 1e-5f);
  EXPECT_EQ(Gc().CurrentWave().waveNumber, "L1W0");
}

TEST_F(MatchProgress, ALossChangesNothingInMemoryOrInTheStore) {
  Store(0, 1, 3);
  Build({{2, 2, 1}});
  LoseWave();
  Gc().NextWave();
  EXPECT_EQ(Gc().LevelIndex(), 0);
  EXPECT_EQ(Gc().SubLevelIndex(), 1);
  EXPECT_EQ(Gc().TotalLevelPassed(), 3);
  EXPECT_EQ(Stored("LevelIndex"), 0);
  EXPECT_EQ(Stored("SubLevelIndex"), 1);
  EXPECT_EQ(Stored("TotalLevelPassed"), 3);
  EXPECT_FALSE(player->isDead);
}

TEST_F(MatchProgress, ARestartAfterAWinReplaysTheWonWaveWithTheSameTitle) {
  Build({{1, 1, 1}});
  WinWave();
  Gc().NextWave();
  ASSERT_EQ(Gc().SubLevelIndex(), 1);
  // A new load of the scene: a new controller reads the store again.
  scene = &engine->LoadScene("Again", [](platform::Scene&) {});
  Build({{1, 1, 1}});
  EXPECT_EQ(Gc().SubLevelIndex(), 0);
  EXPECT_EQ(Gc().TotalLevelPassed(), 0);
  EXPECT_EQ(scene->Find("WaveTitle")->GetComponent<platform::Text>()->text, "LEVEL 01");
}

TEST_F(MatchProgress, StoredIndicesOutsideTheRosterStartFromTheBeginningAndKeepTheTotal) {
  struct Case {
    int level, wave;
  };
  const Case cases[] = {{2, 0}, {-1, 0}, {0, 3}, {1, -1}, {1, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE("stored level " + std::to_string(c.level) + ", wave " + std::to_string(c.wave));
    scene = &engine->LoadScene("Fresh", [](platform::Scene&) {});
    Store(c.level, c.wave, 41);
    platform::LogCapture log;
    Build({{1, 1, 1}, {1, 1}});
    EXPECT_EQ(Gc().LevelIndex(), 0);
    EXPECT_EQ(Gc().SubLevelIndex(), 0);
    EXPECT_EQ(Gc().TotalLevelPassed(), 41);
    EXPECT_TRUE(levelObjects[0]->ActiveSelf());
    EXPECT_EQ(scene->Find("WaveTitle")->GetComponent<platform::Text>()->text, "LEVEL 42");
    EXPECT_TRUE(log.Contains("outside the roster"));
    // And the wave plays.
    Gc().StartGame();
    EXPECT_EQ(Living().size(), 1u);
  }
}

// A stored total at the 32-bit limit (only a changed store gets there) titles the wave one
// past it and stays at the limit through a win, instead of overflowing.
TEST_F(MatchProgress, ATotalAtTheIntegerLimitStaysThere) {
  Store(0, 0, INT_MAX);
  Build({{1, 1}});
  EXPECT_EQ(scene->Find("WaveTitle")->GetComponent<platform::Text>()->text, "LEVEL 2147483648");
  WinWave();
  Gc().NextWave();
  EXPECT_EQ(Gc().TotalLevelPassed(), INT_MAX);
  EXPECT_EQ(scene->Find("WaveTitle")->GetComponent<platform::Text>()->text, "LEVEL 2147483648");
}

TEST_F(MatchProgress, WinningTheLastWaveOfTheLastLevelContinuesWithTheFirstLevel) {
  Store(1, 1, 4);
  Build({{1, 1}, {1, 1}});
  WinWave();
  Gc().NextWave();
  EXPECT_EQ(Gc().LevelIndex(), 0);
  EXPECT_EQ(Gc().SubLevelIndex(), 0);
  EXPECT_EQ(Gc().TotalLevelPassed(), 5);
  EXPECT_TRUE(levelObjects[0]->ActiveSelf());
  EXPECT_FALSE(levelObjects[1]->ActiveSelf());
  EXPECT_EQ(scene->Find("WaveTitle")->GetComponent<platform::Text>()->text, "LEVEL 06");
  EXPECT_EQ(platform::RenderSettings::Of(*scene).sun.Get(), suns[0]);
  // The roster plays on from there and saves as before.
  WinWave();
  Gc().NextWave();
  WinWave();
  EXPECT_EQ(engine->GetSettings().GetInt("LevelIndex", -1), 0);
  EXPECT_EQ(engine->GetSettings().GetInt("SubLevelIndex", -1), 1);
  EXPECT_EQ(engine->GetSettings().GetInt("TotalLevelPassed", -1), 6);
}

}  // namespace
}  // namespace match_test
