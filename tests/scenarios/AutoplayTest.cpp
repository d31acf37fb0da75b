#include <functional>

#include <glm/geometric.hpp>

#include <nlohmann/json.hpp>

#include "SampleSceneFixture.h"
#include "app/AppTestSupport.h"
#include "app/Autoplay.h"
#include "platform/input/JoystickController.h"
#include "rage/RageCam.h"

namespace {

using NALVEX::Gumbrawl::Autoplay;

// The bot plays the real game scene from the first frame on; nothing else touches the controls.
class AutoplayTest : public SampleSceneFixture {
 protected:
  void Play(Autoplay::Def def) {
    Autoplay::Attach(*engine, def);
    Load();
  }

  // Runs frames until `done` holds, at most `seconds` of headless time; false if it never held.
  // Every frame checks that the fighter was never attacking through a warning the bot had
  // already seen (the sign goes up in the middle of a frame, so the bot lets go a frame later).
  bool RunUntil(double seconds, const std::function<bool()>& done) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      const bool warnedBefore = Shown("WarningImage");
      Frames(1);
      const bool warned = Shown("WarningImage");
      warnings += warned && !warnedBefore ? 1 : 0;
      if (warnedBefore && warned && Reader().IsAttacking()) attackedIntoWarnings = true;
      if (done()) return true;
    }
    return false;
  }

  NALVEX::Helpers::InputManager& Reader() { return *NALVEX::Helpers::InputManager::instance; }
  float TimeScale() { return engine->GetClock().TimeScale(); }

  int warnings = 0;
  bool attackedIntoWarnings = false;
};

TEST_F(AutoplayTest, TheBotWinsTheFirstWaveAndGoesOnToTheNext) {
  Play({});
  ASSERT_EQ(StoredInt("SubLevelIndex"), -1) << "a fresh store";
  ASSERT_TRUE(RunUntil(0.1, [&] { return !Living().empty(); })) << "the bot presses Play";
  EXPECT_FALSE(Shown("Menu"));
  const glm::vec3 spawn = Player().Object().GetTransform().Position();

  ASSERT_TRUE(RunUntil(40, [&] { return Gc().isGameOver; })) << "the wave never ended";
  EXPECT_FALSE(Player().isDead);
  EXPECT_EQ(Gc().totalEnemiesKilled, 1);
  EXPECT_GT(warnings, 0) << "the enemy attacked at least once";
  EXPECT_FALSE(attackedIntoWarnings);
  EXPECT_GT(glm::distance(Player().Object().GetTransform().Position(), spawn), 0.5f) << "the bot walked to the enemy";

  // The last fall: the rage camera at the fighter's side with damping 10, slow motion a frame later.
  EXPECT_TRUE(Gc().rageCam->isOn);
  EXPECT_EQ(Gc().rageCam->Damping(), 10.f);
  EXPECT_EQ(TimeScale(), 1.f);
  ASSERT_TRUE(RunUntil(0.1, [&] { return TimeScale() == 0.2f; })) << "no slow motion after the last fall";
  EXPECT_TRUE(Gc().rageCam->isOn);

  // Saved as the game saves a won wave (still naming it), and paid.
  EXPECT_EQ(StoredInt("LevelIndex"), 0);
  EXPECT_EQ(StoredInt("SubLevelIndex"), 0);
  EXPECT_EQ(StoredInt("TotalLevelPassed"), 0);
  EXPECT_EQ(StoredInt("Coins"), 500);

  // The bot takes the next-wave button when the board shows it, then Play again: the second
  // wave's two enemies come in.
  ASSERT_TRUE(RunUntil(20, [&] { return Gc().SubLevelIndex() == 1; })) << "the next-wave button was never pressed";
  EXPECT_EQ(TimeScale(), 1.f);
  ASSERT_TRUE(RunUntil(0.1, [&] { return Living().size() == 2; })) << "the second wave never started";
  EXPECT_FALSE(Gc().isGameOver);

  // Two at once, each warning heeded: won as well, and saved over the first.
  ASSERT_TRUE(RunUntil(60, [&] { return Gc().isGameOver; })) << "the second wave never ended";
  EXPECT_FALSE(Player().isDead);
  EXPECT_EQ(Gc().totalEnemiesKilled, 2);
  EXPECT_FALSE(attackedIntoWarnings);
  EXPECT_EQ(StoredInt("SubLevelIndex"), 1);
  EXPECT_EQ(StoredInt("TotalLevelPassed"), 1);
  EXPECT_EQ(StoredInt("Coins"), 1000);
}

// Two enemies at once: while the fighter's blows land on one, the other's strike comes
// uninterrupted, and a bot that keeps attacking through its warning is caught.
TEST_F(AutoplayTest, ABotThatAttacksThroughTheWarningsLosesTheWave) {
  Store(0, 1, 1);
  Play({.heedWarnings = false});
  ASSERT_TRUE(RunUntil(40, [&] { return Gc().isGameOver; })) << "the wave never ended";
  EXPECT_TRUE(Player().isDead);
  EXPECT_TRUE(attackedIntoWarnings);
  EXPECT_LT(Gc().totalEnemiesKilled, 2);
  EXPECT_EQ(StoredInt("Coins"), 150);
  EXPECT_EQ(StoredInt("LevelIndex"), 0);
  EXPECT_EQ(StoredInt("SubLevelIndex"), 1) << "a loss saves nothing";
  EXPECT_EQ(StoredInt("TotalLevelPassed"), 1);

  // The next-wave button sets the same wave up again, and the bot plays it.
  ASSERT_TRUE(RunUntil(20, [&] { return !Player().isDead; })) << "the next-wave button was never pressed";
  EXPECT_EQ(Gc().SubLevelIndex(), 1);
  ASSERT_TRUE(RunUntil(0.1, [&] { return Living().size() == 2 && !Gc().isGameOver; }));
}

// The joystick turns its direction by the camera angle's steering turn; the bot must turn its
// own back, or at 90 and 270 degrees the fighter would walk away from the enemy.
TEST_F(AutoplayTest, TheBotWalksAtTheEnemyWhateverTheCameraAngle) {
  for (const float turn : {0.f, 90.f, 180.f, 270.f}) {
    SCOPED_TRACE(turn);
    engine.reset();
    engine = std::make_unique<platform::Engine>(platform::Engine::Def{.seed = 7, .settings = nullptr});
    Play({});
    ASSERT_TRUE(RunUntil(0.1, [&] { return !Living().empty(); }));
    Gc().joystick->steeringTurn = turn;
    const glm::vec3 start = Player().Object().GetTransform().Position();
    const glm::vec3 enemy = Living()[0]->Object().GetTransform().Position();
    Seconds(0.25);
    const glm::vec3 moved = Player().Object().GetTransform().Position() - start;
    ASSERT_GT(glm::length(moved), 0.5f);
    EXPECT_GT(glm::dot(glm::normalize(moved), glm::normalize(enemy - start)), 0.99f);
  }
}

// The real binary: `--autoplay` alone wins the first wave, and the same seed gives the same run.
TEST(AutoplayBinary, TheSameSeedPlaysTheSameRun) {
  std::string dumps[2];
  for (std::string& dump : dumps) {
    apptest::TempDir scratch;
    const apptest::ExeResult run = apptest::RunExe(
        {"--headless", "--autoplay", "--seed", "3", "--seconds", "20", "--data-dir", "data", "--dump-state", "state.json"},
        scratch);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    dump = apptest::ReadFile(scratch / "state.json");
  }
  EXPECT_EQ(dumps[0], dumps[1]);
  const nlohmann::json state = nlohmann::json::parse(dumps[0]);
  EXPECT_EQ(state["settings"]["Coins"], 500) << state["settings"];
  EXPECT_EQ(state["settings"]["SubLevelIndex"], 0);
}

}  // namespace
