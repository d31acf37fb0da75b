// What is shown around the fight: the wave progress bar and its pictures, the title and the
// indicators, the level environment, the joystick camera angles and the camera hooks.
#include <gtest/gtest.h>

#include <algorithm>

#include "MatchFixture.h"

namespace match_test {
namespace {

// The tests build a match from a roster layout, play it by felling enemies and pressing the
// next-wave control, then read back the progress bar, pictures, title, indicators, render settings
// and cameras. Store writes level index, wave index and total waves passed, and has to come before
// Build, because the controller reads the record when it is made. Tests that loop over cases load
// a new scene first, so that each case gets its own controller. The helpers here read the title,
// compare the joystick camera with a table of angles and make simple layouts.
class MatchPresentation : public MatchFixture {
 protected:
  std::string Title() { return scene->Find("WaveTitle")->GetComponent<platform::Text>()->text; }
  // Compares the joystick camera exactly with one row of the table. Each row is the one before
  // turned by a quarter about the vertical axis: the follow offset (0, 3, -2) becomes (-2, 3, 0)
  // at 90 degrees, while the height stays 3. The row indexes the table directly, so it must be 0
  // to 3.
  void ExpectAngle(int row) {
    struct Row {
      float turn;
      glm::vec3 follow, lookAt;
    };
    static const Row rows[] = {{0.f, {0.f, 3.f, -2.f}, {0.f, 0.f, 2.75f}},
                               {90.f, {-2.f, 3.f, 0.f}, {2.75f, 0.f, 0.f}},
                               {180.f, {0.f, 3.f, 2.f}, {0.f, 0.f, -2.75f}},
                               {270.f, {2.f, 3.f, 0.f}, {-2.75f, 0.f, 0.f}}};
    const auto& cam = *Gc().joystick;
    EXPECT_EQ(cam.steeringTurn, rows[row].turn);
    EXPECT_EQ(cam.followOffset, rows[row].follow);
    EXPECT_EQ(cam.lookAtOffset, rows[row].lookAt);
  }
  // Makes a level of n waves with one enemy each, so a single fall wins a wave; Waves(3) is {1, 1,
  // 1}.
  static std::vector<int> Waves(int n) { return std::vector<int>(static_cast<std::size_t>(n), 1); }
};

TEST_F(MatchPresentation, TheBarShowsWonCurrentAndComingWavesBetweenTheTwoPictures) {
  // Wave index 2 of five: cells 0 and 1 are won, 2 is current, 3 is still to come and 4 is the
  // boss.
  Store(0, 2, 0);
  Build({Waves(5), Waves(2)});
  const auto cells = PanelCells();
  ASSERT_EQ(cells.size(), 5u);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    SCOPED_TRACE("cell " + std::to_string(i));
    EXPECT_EQ(cells[i], Gc().LevelsInfo()[i].Get());
    EXPECT_EQ(cells[i]->image->color, i < 2 ? kGreen : kWhite);
    EXPECT_EQ(cells[i]->CurrentLevel(), i == 2);
    EXPECT_EQ(cells[i]->anim->IsPlaying(), i == 2);
    EXPECT_EQ(cells[i]->BossLevel(), i == 4);
    EXPECT_EQ(cells[i]->bossIcon->Object().ActiveSelf(), i == 4);
    // New cells keep the template's size and scale.
    EXPECT_EQ(cells[i]->GetTransform().LocalScale(), glm::vec3(0.5f));
  }
  const auto& row = panel->GetTransform().Children();
  EXPECT_EQ(&row.front()->Object(), currentPicture);
  EXPECT_EQ(&row.back()->Object(), nextPicture);
}

TEST_F(MatchPresentation, AOneWaveLevelHasOneCellThatIsCurrentAndTheBoss) {
  // With a single wave, index 0 is both the current and the last one, so both flags fall on the
  // same cell. It stays white because the wave is not won yet.
  Build({Waves(1), Waves(1)});
  const auto cells = PanelCells();
  ASSERT_EQ(cells.size(), 1u);
  EXPECT_TRUE(cells[0]->CurrentLevel());
  EXPECT_TRUE(cells[0]->BossLevel());
  EXPECT_EQ(cells[0]->image->color, kWhite);
}

TEST_F(MatchPresentation, ARefreshMovesTheCurrentCellAndGivesCellsTheirDefaultSizes) {
  Build({Waves(3)});
  Gc().StartGame();
  Fall(*Living().front());
  // The level stays the same here, so the bar keeps three cells while the current one moves from 0
  // to 1.
  Gc().NextWave();
  const auto cells = PanelCells();
  ASSERT_EQ(cells.size(), 3u);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    SCOPED_TRACE("cell " + std::to_string(i));
    EXPECT_EQ(cells[i]->image->color, i == 0 ? kGreen : kWhite);
    EXPECT_EQ(cells[i]->anim->IsPlaying(), i == 1);
    // A refresh sets the scale to 1, where freshly built cells have the template's 0.5.
    EXPECT_EQ(cells[i]->GetTransform().LocalScale(), glm::vec3(1.f));
    EXPECT_EQ(cells[i]->Object().GetComponent<platform::UiRect>()->Size(),
              glm::vec2(20.f, i == 2 ? 80.f : 60.f));
    EXPECT_EQ(cells[i]->BossLevel(), i == 2);
  }
}

TEST_F(MatchPresentation, ALevelChangeReplacesTheCellsAndTheOldOnesLogDisable) {
  Build({Waves(2), Waves(3)});
  for (int w = 0; w < 2; ++w) {
    Gc().StartGame();
    Fall(*Living().front());
    Gc().NextWave();
  }
  // The capture starts after the level change because the old cells go at the end of the frame;
  // the two lines come from the two cells of level 0.
  platform::LogCapture log;
  Frames(1);
  EXPECT_EQ(std::count(log.Lines().begin(), log.Lines().end(), "Disable"), 2);
  const auto cells = PanelCells();
  ASSERT_EQ(cells.size(), 3u);
  EXPECT_TRUE(cells[0]->CurrentLevel());
  // Three new cells and the two pictures; a leftover old cell would raise the count.
  EXPECT_EQ(panel->GetTransform().ChildCount(), 5u);
  EXPECT_EQ(PictureSprite(*currentPicture), "level1");
}

TEST_F(MatchPresentation, LevelPicturesByLevelIndex) {
  struct Case {
    int level;
    std::string current, next;
  };
  // Index 3 shows its own picture as the next; after the last level of a roster comes the first.
  const Case cases[] = {{0, "level0", "level1"}, {2, "level2", "level3"},
                        {3, "level3", "level3"}, {4, "level4", "level0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level index " + std::to_string(c.level));
    scene = &engine->LoadScene("Pictures", [](platform::Scene&) {});
    // The store belongs to the engine and outlives the scene, so each case overwrites what the
    // previous one left.
    Store(c.level, 0, 0);
    Build({Waves(1), Waves(1), Waves(1), Waves(1), Waves(1)});
    EXPECT_EQ(PictureSprite(*currentPicture), c.current);
    EXPECT_EQ(PictureSprite(*nextPicture), c.next);
  }
}

TEST_F(MatchPresentation, TheTitleHasAtLeastTwoDigits) {
  // The number is the stored total plus one, padded to two digits: 8 gives 09, and 99 gives 100
  // uncut. The level index stays 0 throughout, so the title follows the total alone.
  const std::pair<int, const char*> cases[] = {
      {0, "LEVEL 01"}, {8, "LEVEL 09"}, {9, "LEVEL 10"}, {99, "LEVEL 100"}, {122, "LEVEL 123"}};
  for (const auto& [total, title] : cases) {
    SCOPED_TRACE(title);
    scene = &engine->LoadScene("Title", [](platform::Scene&) {});
    Store(0, 0, total);
    Build({Waves(1)});
    EXPECT_EQ(Title(), title);
  }
}

TEST_F(MatchPresentation, IndicatorsShowTheWaveEnemiesAndColourTheFallsInOrder) {
  // One level with waves of three and one enemies; the first wave lights three indicators and the
  // rest stay hidden.
  Build({{3, 1}});
  for (int i = 0; i < kIndicators; ++i) {
    EXPECT_EQ(indicators[i]->Object().ActiveSelf(), i < 3) << i;
    if (i < 3) {
      EXPECT_EQ(indicators[i]->color, kDefaultColor.ToFloat()) << i;
    }
  }
  Gc().StartGame();
  Fall(*Living().back());  // which enemy falls does not matter: indicators count
  Fall(*Living().back());
  EXPECT_EQ(indicators[0]->color, kKilledColor.ToFloat());
  EXPECT_EQ(indicators[1]->color, kKilledColor.ToFloat());
  EXPECT_EQ(indicators[2]->color, kDefaultColor.ToFloat());
}

TEST_F(MatchPresentation, MoreEnemiesThanIndicatorsIsLoggedNotReadPastTheEnd) {
  platform::LogCapture log;
  Build({{kIndicators + 2, 1}});
  EXPECT_TRUE(log.Contains("indicators"));
  Gc().StartGame();
  // The last two falls have no indicator to colour, yet they must still count, or the wave would
  // never end.
  for (int k = 0; k < kIndicators + 2; ++k) Fall(*Living().front());
  EXPECT_TRUE(Gc().isGameOver);
}

TEST_F(MatchPresentation, EachLevelSetsItsSunFogAndJoystickCamera) {
  Build({Waves(1), Waves(1), Waves(1)});
  auto& render = platform::RenderSettings::Of(*scene);
  EXPECT_EQ(render.sun.Get(), suns[0]);
  EXPECT_FALSE(render.fog);
  ExpectAngle(0);

  Gc().StartGame();
  Fall(*Living().front());
  Gc().NextWave();  // to level index 1
  EXPECT_EQ(render.sun.Get(), suns[1]);
  EXPECT_TRUE(render.fog);
  EXPECT_EQ(render.fogStartDistance, 60.f);
  EXPECT_EQ(render.fogEndDistance, 120.f);
  EXPECT_EQ(render.fogColor, platform::ColorFromBytes(253, 226, 120, 255));
  ExpectAngle(2);
  // The level change is raised before the fighter is placed on the new level's spawn point,
  // so the match camera stands where the fighter stood.
  EXPECT_NEAR(glm::distance(rageCam->GetTransform().Position(), PlayerSpawn(0, 0)), 0.f, 1e-5f);

  Gc().StartGame();
  Fall(*Living().front());
  Gc().NextWave();  // to level index 2
  // Level index 1 switched the fog on, so this level has to switch it off again.
  EXPECT_FALSE(render.fog);
  ExpectAngle(0);
}

TEST_F(MatchPresentation, LevelsPastIndexThreeKeepThePreviousSettings) {
  Store(4, 0, 0);
  Build({Waves(1), Waves(1), Waves(1), Waves(1), Waves(1)});
  auto& render = platform::RenderSettings::Of(*scene);
  // Values set by hand, unlike the 60 of level index 1, so that any overwriting by the handler
  // would show.
  render.fog = true;
  render.fogStartDistance = 7.f;
  Gc().ChangeCamAngle(1);
  // Raising the event by hand runs the level's setup again for index 4: the sun still follows the
  // level, while fog and angle are left alone.
  Gc().onLevelChanged.Invoke();
  EXPECT_EQ(render.sun.Get(), suns[4]);
  EXPECT_TRUE(render.fog);
  EXPECT_EQ(render.fogStartDistance, 7.f);
  ExpectAngle(1);
}

TEST_F(MatchPresentation, WavesOfLevelOneTurnTheJoystickCamera) {
  // -1: the level's own angle (2) stays.
  const int expected[] = {-1, -1, -1, 3, 3, 3, 2, 1, 0, -1};
  for (int wave = 0; wave < 10; ++wave) {
    SCOPED_TRACE("wave " + std::to_string(wave));
    scene = &engine->LoadScene("Angles", [](platform::Scene&) {});
    Store(1, wave, 0);
    // The second level needs more than ten waves, since a stored wave outside the roster would
    // restart the match at level 0.
    Build({Waves(10), Waves(11)});
    Gc().StartGame();
    ExpectAngle(expected[wave] < 0 ? 2 : expected[wave]);
  }
  // Other levels: no wave changes the angle.
  scene = &engine->LoadScene("Level0", [](platform::Scene&) {});
  // Wave 7 would select row 1 on level index 1, so row 0 here shows that the level is checked as
  // well as the wave.
  Store(0, 7, 0);
  Build({Waves(10), Waves(11)});
  Gc().StartGame();
  ExpectAngle(0);
}

TEST_F(MatchPresentation, ChangeCamAngleOutsideTheTableChangesNothing) {
  Build({Waves(1)});
  // Starts from row 3, so that a bad index falling back to row 0 would be noticed.
  Gc().ChangeCamAngle(3);
  for (int bad : {4, -1}) {
    Gc().ChangeCamAngle(bad);
    ExpectAngle(3);
  }
  for (int row = 0; row < 4; ++row) {
    Gc().ChangeCamAngle(row);
    ExpectAngle(row);
  }
}

TEST_F(MatchPresentation, CameraHooksHandTheCameraBetweenJoystickAndRageCamera) {
  Build({Waves(1)});
  const platform::Transform& fighter = player->GetTransform();
  // Opening sequence: the front view, from the fighter's own spawn point.
  EXPECT_TRUE(rageCam->isOn);
  // Ten seconds at 60 frames a second, enough for the glide to settle within the tolerance.
  Frames(600);
  const glm::vec3 front = fighter.Position() + 3.f * fighter.Forward() + 1.25f * fighter.Up();
  EXPECT_NEAR(glm::distance(rageCam->GetTransform().Position(), front), 0.f, 1e-3f);

  // One step of the glide closes scaled delta x damping of the way.
  struct Case {
    float damping;
  };
  for (Case c : {Case{10.f}, Case{2.f}}) {
    SCOPED_TRACE("damping " + std::to_string(c.damping));
    // Puts the camera back to a known start, as the previous case left it partway along the glide.
    rageCam->GetTransform().SetPosition(front);
    Gc().RageCam(c.damping);
    EXPECT_FALSE(Gc().joystick->cameraControlOn);
    EXPECT_TRUE(rageCam->isOn);
    const glm::vec3 side = fighter.Position() + 3.f * fighter.Right() + 1.25f * fighter.Up();
    Frames(1);
    // Front and side are 3 * sqrt(2), about 4.243, apart. Damping 10 leaves 5/6 of that after one
    // frame, about 3.536; damping 2 leaves about 4.101.
    const float expected = glm::distance(front, side) * (1.f - c.damping / 60.f);
    EXPECT_NEAR(glm::distance(rageCam->GetTransform().Position(), side), expected, 1e-3f);
  }

  Gc().ResetRageCam();
  EXPECT_TRUE(Gc().joystick->cameraControlOn);
  EXPECT_FALSE(rageCam->isOn);
  // The last glide was still far from its end, so a camera that kept running would move during
  // these frames.
  const glm::vec3 still = rageCam->GetTransform().Position();
  Frames(5);
  EXPECT_EQ(rageCam->GetTransform().Position(), still);

  // NextWave ends on the front view again.
  Gc().StartGame();
  Fall(*Living().front());
  Gc().NextWave();
  EXPECT_TRUE(rageCam->isOn);
  // Unlike RageCam, which takes control from the joystick, NextWave leaves both flags on.
  EXPECT_TRUE(Gc().joystick->cameraControlOn);
}

}  // namespace
}  // namespace match_test
