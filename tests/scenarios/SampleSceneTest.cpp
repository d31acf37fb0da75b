#include <cmath>

#include <glm/geometric.hpp>

#include "SampleSceneFixture.h"
#include "data/LevelData.h"
#include "match/LevelInfoBar.h"
#include "platform/anim/Animator.h"
#include "platform/scene/SceneRegistry.h"
#include "platform/input/JoystickController.h"
#include "platform/nav/NavMesh.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "rage/RageCam.h"

namespace {

using NALVEX::Gumbrawl::EnemyController;

std::string LabelText(platform::SceneObject& o) { return o.GetComponent<platform::Text>()->GetText(); }

glm::vec3 WorldOf(platform::SceneObject& o) { return o.GetTransform().Position(); }

// What the match shows between waves, for the wave it is set up for.
struct BetweenWaves {
  const char* title;
  const char* levelName;
  int indicators;
};

void ExpectBetweenWaves(platform::Scene& scene, const BetweenWaves& want) {
  EXPECT_TRUE(scene.FindIncludingInactive("Menu")->ActiveInHierarchy());
  EXPECT_FALSE(scene.FindIncludingInactive("Controls")->ActiveInHierarchy());
  EXPECT_FALSE(scene.FindIncludingInactive("ScoreBoard")->ActiveInHierarchy());
  EXPECT_EQ(LabelText(*scene.FindIncludingInactive("WaveTitle")), want.title);
  EXPECT_EQ(LabelText(*scene.FindIncludingInactive("LevelName")), want.levelName);
  int shown = 0;
  for (int i = 0; i < NALVEX::Gumbrawl::LevelData::kMaxEnemiesPerWave; ++i)
    shown += scene.FindIncludingInactive("Indicator" + std::to_string(i))->ActiveInHierarchy() ? 1 : 0;
  EXPECT_EQ(shown, want.indicators);
}

TEST_F(SampleSceneFixture, OpensCleanlyAndIdlesBetweenWaves) {
  platform::LogCapture log;
  Load();
  Frames(300);
  EXPECT_TRUE(log.Lines().empty()) << "first line: " << (log.Lines().empty() ? "" : log.Lines().front());

  // One navigation mesh over all four levels; only the current level is switched on.
  EXPECT_TRUE(scene->Service<platform::NavMesh>().IsBuilt());
  EXPECT_TRUE(Shown("Level0"));
  for (const char* other : {"Level1", "Level2", "Level3"}) EXPECT_FALSE(Shown(other)) << other;
  EXPECT_EQ(platform::RenderSettings::Of(*scene).sun.Get(), Gc().levels[0].sunLight.Get());
  ExpectBetweenWaves(*scene, {"LEVEL 01", "Harbour Docks", 1});

  // The bar: five cells, the first current, the last the boss's, between the two pictures.
  const auto& panel = Object("LevelInfoPanel").GetTransform();
  ASSERT_EQ(panel.ChildCount(), 7u);
  EXPECT_EQ(panel.Child(0).Object().Name(), "CurrentLevelImage");
  EXPECT_EQ(panel.Child(6).Object().Name(), "NextLevelImage");
  const auto& cells = Gc().LevelsInfo();
  ASSERT_EQ(cells.size(), 5u);
  EXPECT_TRUE(cells[0]->CurrentLevel());
  EXPECT_TRUE(cells[4]->BossLevel());
  EXPECT_TRUE(cells[4]->bossIcon->Object().ActiveInHierarchy());

  // The fighter on the first wave's spot, no enemy yet (the template and the bosses are out of
  // play), and the camera glided in front of the fighter, looking at it.
  EXPECT_EQ(WorldOf(Player().Object()), WorldOf(Object("Level0/Wave0/Player")));
  EXPECT_TRUE(Living().empty());
  const auto& cam = *Gc().rageCam;
  EXPECT_TRUE(cam.isOn);
  EXPECT_LT(glm::distance(cam.GetTransform().Position(), cam.Target()), 0.05f);
  const glm::vec3 toFighter = glm::normalize(WorldOf(Player().Object()) + cam.lookAtOffset - cam.GetTransform().Position());
  EXPECT_GT(glm::dot(cam.GetTransform().Forward(), toFighter), 0.99f);
}

TEST_F(SampleSceneFixture, PlayBringsTheFirstWaveIn) {
  Load();
  Frames(60);
  Click("PlayButton");
  EXPECT_FALSE(Shown("Menu"));
  EXPECT_TRUE(Shown("Controls"));
  EXPECT_FALSE(Gc().isGameOver);
  EXPECT_FALSE(Gc().rageCam->isOn) << "the camera goes back to the joystick";
  EXPECT_TRUE(Gc().joystick->cameraControlOn);

  const auto enemies = Living();
  ASSERT_EQ(enemies.size(), 1u);
  EXPECT_EQ(WorldOf(enemies[0]->Object()), WorldOf(Object("Level0/Wave0/Enemy0")));
  EXPECT_TRUE(enemies[0]->isLastEnemy) << "the wave's only enemy";
  EXPECT_FALSE(enemies[0]->isBoss);
  EXPECT_EQ(WorldOf(Player().Object()), WorldOf(Object("Level0/Wave0/Player")));

  // The enemy comes for the fighter on the navigation mesh and halts at its fighting range.
  Seconds(6);
  const float gap = glm::distance(WorldOf(enemies[0]->Object()), WorldOf(Player().Object()));
  EXPECT_LT(gap, 1.2f);
  EXPECT_GT(gap, 0.6f);
  // The joystick camera follows the fighter from behind.
  const glm::vec3 behind = WorldOf(Player().Object()) + Gc().joystick->followOffset;
  EXPECT_LT(glm::distance(WorldOf(Gc().rageCam->Object()), behind), 0.01f);
}

TEST_F(SampleSceneFixture, AWonWaveCountsSavesAndLeadsToTheNext) {
  Store(0, 1, 1);  // the second wave of the first level: two enemies at once
  Load();
  Click("PlayButton");
  auto enemies = Living();
  ASSERT_EQ(enemies.size(), 2u);
  EXPECT_EQ(WorldOf(enemies[0]->Object()), WorldOf(Object("Level0/Wave1/Enemy0")));
  EXPECT_EQ(WorldOf(enemies[1]->Object()), WorldOf(Object("Level0/Wave1/Enemy1")));
  EXPECT_FALSE(enemies[0]->isLastEnemy);
  EXPECT_FALSE(enemies[1]->isLastEnemy);
  Frames(30);

  Fell(*enemies[0]);
  EXPECT_EQ(Gc().totalEnemiesKilled, 1);
  EXPECT_TRUE(enemies[1]->isLastEnemy) << "the one left standing";
  EXPECT_EQ(Gc().enemiesInfo[0]->color, Gc().killedEnemyColor.ToFloat());
  EXPECT_EQ(Gc().enemiesInfo[1]->color, Gc().defaultColor.ToFloat());
  EXPECT_FALSE(Gc().isGameOver);
  EXPECT_EQ(StoredInt("SubLevelIndex"), 1) << "as stored before the wave";

  Fell(*enemies[1]);
  EXPECT_EQ(Gc().totalEnemiesKilled, 2);
  EXPECT_TRUE(Gc().isGameOver);
  EXPECT_FALSE(Shown("Controls"));
  // The progress saved names the wave just won.
  EXPECT_EQ(StoredInt("LevelIndex"), 0);
  EXPECT_EQ(StoredInt("SubLevelIndex"), 1);
  EXPECT_EQ(StoredInt("TotalLevelPassed"), 1);

  UntilNextWaveButton();
  EXPECT_TRUE(Shown("ScoreBoard"));
  Click("NextWaveButton");
  EXPECT_EQ(Gc().SubLevelIndex(), 2);
  EXPECT_EQ(Gc().TotalLevelPassed(), 2);
  ExpectBetweenWaves(*scene, {"LEVEL 03", "Harbour Docks", 3});
  EXPECT_TRUE(Gc().LevelsInfo()[1]->image->color == glm::vec4(0, 1, 0, 1)) << "the won wave's cell turns green";
  EXPECT_TRUE(Gc().LevelsInfo()[2]->CurrentLevel());

  Click("PlayButton");
  EXPECT_EQ(Living().size(), 2u) << "two of the third wave's three, one in reserve";
  EXPECT_EQ(WorldOf(Player().Object()), WorldOf(Object("Level0/Wave2/Player")));
}

// The claim button asks the ad network for a rewarded advertisement; once it was watched the
// wave's reward is paid again.
TEST_F(SampleSceneFixture, TheClaimButtonDoublesTheRewardThroughAnAdvertisement) {
  Load();
  Click("PlayButton");
  ASSERT_EQ(Living().size(), 1u);
  Fell(*Living()[0]);
  UntilNextWaveButton();
  EXPECT_EQ(engine->GetSettings().GetInt("Coins", 0), 500);
  Click("ClaimButton");
  EXPECT_TRUE(Shown("Canvas/Loading")) << "while the advertisement loads";
  Seconds(3);
  EXPECT_FALSE(Shown("Canvas/Loading"));
  EXPECT_EQ(LabelText(Object("EarnedCoins")), "1000");
  EXPECT_EQ(engine->GetSettings().GetInt("Coins", 0), 1000);
}

// Each board is doubled once: the claim button goes once its claim has paid, and the next
// board offers it again.
TEST_F(SampleSceneFixture, AClaimHidesTheClaimButtonUntilTheNextBoard) {
  Load();
  Click("PlayButton");
  Fell(*Living()[0]);
  UntilNextWaveButton();
  Click("ClaimButton");
  EXPECT_TRUE(Shown("ClaimButton")) << "still there while the advertisement loads and plays";
  Seconds(3);
  EXPECT_EQ(engine->GetSettings().GetInt("Coins", 0), 1000);
  EXPECT_FALSE(Shown("ClaimButton")) << "a paid claim takes the button away";
  EXPECT_EQ(scene->Find("ClaimButton"), nullptr);

  Click("NextWaveButton");
  Click("PlayButton");
  for (auto* enemy : Living()) Fell(*enemy);
  UntilNextWaveButton();
  EXPECT_TRUE(Shown("ClaimButton")) << "the next board offers its own claim";
}

TEST_F(SampleSceneFixture, ALostWaveKeepsTheWave) {
  Store(0, 2, 2);
  Load();
  Click("PlayButton");
  ASSERT_EQ(Living().size(), 2u);
  // The fighter attacks (the keyboard's attack key) until it is into a move, and an enemy's
  // blow catches it there.
  platform::Input::SetKeyState(platform::Key::Space, true);
  for (int i = 0; i < 60 && Player().Object().GetComponent<platform::Animator>()->CurrentStateIsNamed(0, "Idle"); ++i)
    Frames(1);
  ASSERT_FALSE(Player().Object().GetComponent<platform::Animator>()->CurrentStateIsNamed(0, "Idle"));
  Player().TakeHit();
  EXPECT_TRUE(Player().isDead);
  EXPECT_TRUE(Gc().isGameOver);
  EXPECT_FALSE(Shown("Controls"));
  platform::Input::SetKeyState(platform::Key::Space, false);

  UntilNextWaveButton();
  EXPECT_EQ(StoredInt("SubLevelIndex"), 2) << "a loss saves nothing";
  EXPECT_EQ(StoredInt("TotalLevelPassed"), 2);
  Click("NextWaveButton");
  Frames(1);
  EXPECT_TRUE(Living().empty()) << "the wave's enemies are cleared";
  EXPECT_FALSE(Player().isDead);
  EXPECT_EQ(Gc().SubLevelIndex(), 2);
  ExpectBetweenWaves(*scene, {"LEVEL 03", "Harbour Docks", 3});
  Click("PlayButton");
  EXPECT_EQ(Living().size(), 2u) << "the same wave again";
}

TEST_F(SampleSceneFixture, TheBossWaveEndsTheLevelAndTheNextLevelTakesOver) {
  Store(0, 4, 4);
  Load();
  Frames(10);
  Click("PlayButton");
  const auto first = Living();
  ASSERT_EQ(first.size(), 1u) << "the boss alone first";
  EnemyController& boss = *first[0];
  EXPECT_TRUE(boss.isBoss);
  EXPECT_EQ(boss.bossIndex, 0);
  EXPECT_EQ(&boss.Object(), &Object("Level0/Wave4/Boss"));
  EXPECT_TRUE(boss.isLastEnemy);
  EXPECT_EQ(boss.target.Get(), &Player().Object());
  EXPECT_NE(scene->Find("Canvas/Controls/BossFight"), nullptr) << "the banner shows under the controls";
  Seconds(2.1);
  EXPECT_EQ(scene->Find("Canvas/Controls/BossFight"), nullptr) << "for two seconds";

  // Each fall brings one more from the wave's reserve of two.
  for (int fall = 0; fall < 3; ++fall) {
    const auto living = Living();
    ASSERT_EQ(living.size(), 1u) << "fall " << fall;
    Fell(*living[0]);
    Frames(1);
  }
  EXPECT_TRUE(Living().empty());
  EXPECT_TRUE(Gc().isGameOver);
  UntilNextWaveButton();
  Click("NextWaveButton");
  EXPECT_EQ(Gc().LevelIndex(), 1);
  EXPECT_EQ(Gc().SubLevelIndex(), 0);
  EXPECT_FALSE(Shown("Level0"));
  EXPECT_TRUE(Shown("Level1"));
  ExpectBetweenWaves(*scene, {"LEVEL 06", "Desert Bazaar", 2});
  // The desert's own light, sky, fog and camera angle (looking down -z).
  const platform::RenderSettings& render = platform::RenderSettings::Of(*scene);
  EXPECT_EQ(render.sun.Get(), Gc().levels[1].sunLight.Get());
  const auto roster = NALVEX::Gumbrawl::LevelData::LoadEmbedded();
  ASSERT_TRUE(roster.Ok());
  ASSERT_NE(roster.levels[0].sky, roster.levels[1].sky);
  EXPECT_EQ(platform::Camera::Main(*scene)->clearColor, roster.levels[1].sky.ToFloat());
  EXPECT_TRUE(render.fog);
  EXPECT_EQ(Gc().joystick->steeringTurn, 180.f);
  EXPECT_EQ(Gc().LevelsInfo().size(), 10u);
  EXPECT_EQ(WorldOf(Player().Object()), WorldOf(Object("Level1/Wave0/Player")));

  Click("PlayButton");
  for (EnemyController* e : Living()) EXPECT_GT(WorldOf(e->Object()).x, 90.f) << "in the desert, 100 units on";
}

// A roster that does not read never becomes a scene: the build is refused with the message that
// names the field, and the engine runs nothing of it.
TEST_F(SampleSceneFixture, ABrokenRosterStopsTheBuild) {
  const char* broken = R"({"levels": [{"name": "Docks",
      "sun": {"color": [255, 255, 255], "intensity": 1, "direction": [0, -1, 0]},
      "environment": {"ground": {"size": [30, 30], "color": [90, 90, 90]}},
      "boss": {"index": 0, "startingHealth": 10},
      "waves": [{"playerSpawn": {"position": [0, 0, -6], "yaw": 0}, "enemySpawnPoints": []}]}]})";
  platform::SceneRegistry::Register("BrokenSampleScene", [broken](platform::Scene& s) {
    NALVEX::Gumbrawl::SampleScene::Build(s, broken);
  });
  platform::LogCapture log;
  EXPECT_FALSE(engine->LoadScene("BrokenSampleScene"));
  EXPECT_EQ(engine->ActiveScene(), nullptr);
  EXPECT_TRUE(log.Contains("levels.json: levels[0].waves[0].enemySpawnPoints: empty"));
  Frames(3);  // and the engine runs on without it
  EXPECT_EQ(engine->ActiveScene(), nullptr);
}

}  // namespace

TEST_F(SampleSceneFixture, AFighterWhoStopsAtEachWarningWinsWithItsOwnBlows) {
  Store(0, 1, 1);
  Load();
  Click("PlayButton");
  Fight(true, 60);
  EXPECT_TRUE(Gc().isGameOver);
  EXPECT_FALSE(Player().isDead);
  EXPECT_EQ(Gc().totalEnemiesKilled, 2);
  EXPECT_EQ(StoredInt("SubLevelIndex"), 1) << "the won wave is saved";
}

TEST_F(SampleSceneFixture, AFighterWhoAttacksThroughTheWarningsIsCaught) {
  Store(0, 3, 3);
  Load();
  Click("PlayButton");
  Fight(false, 60);
  EXPECT_TRUE(Gc().isGameOver);
  EXPECT_TRUE(Player().isDead);
  EXPECT_LT(Gc().totalEnemiesKilled, 4);
}
