#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/AppTestSupport.h"

namespace {

using Json = nlohmann::json;

bool ActiveInDump(const Json& dump, const std::string& path) {
  for (const Json& o : dump["objects"])
    if (o["path"] == path) return o["active"].get<bool>();
  ADD_FAILURE() << "no object " << path << " in the dump";
  return false;
}

// The real binary, headless, from any folder (the roster is built into it): a script presses
// Play and the dumps show the wave set up as a player would see it.
TEST(HeadlessSampleScene, ScriptedPlayBringsTheFirstWaveIn) {
  apptest::TempDir scratch;
  apptest::WriteFile(scratch / "play.txt", "wait 0.5\ndump\nclick PlayButton\nframes 1\ndump\n");
  const apptest::ExeResult run =
      apptest::RunExe({"--headless", "--scene", "SampleScene", "--seed", "5", "--script", "play.txt", "--data-dir", "data"},
                      scratch);
  ASSERT_EQ(run.exitCode, 0) << run.err;

  std::vector<Json> dumps;
  std::size_t from = 0;
  for (std::size_t end; (end = run.out.find('\n', from)) != std::string::npos; from = end + 1)
    dumps.push_back(Json::parse(run.out.substr(from, end - from)));
  ASSERT_EQ(dumps.size(), 2u);

  const Json& before = dumps[0];
  EXPECT_EQ(before["scene"], "SampleScene");
  EXPECT_EQ(before["labels"]["Canvas/Hud/WaveTitle"], "LEVEL 01");
  EXPECT_EQ(before["labels"]["Canvas/Hud/LevelName"], "Harbour Docks");
  EXPECT_EQ(before["labels"]["Canvas/Menu/PlayButton/Label"], "PLAY");
  EXPECT_TRUE(before["enemies"].empty());
  EXPECT_EQ(before["match"]["totalEnemiesCount"], 1);
  EXPECT_EQ(before["levelInfo"].size(), 5u);

  const Json& after = dumps[1];
  EXPECT_FALSE(ActiveInDump(after, "Canvas/Menu"));
  EXPECT_TRUE(ActiveInDump(after, "Canvas/Controls"));
  EXPECT_TRUE(ActiveInDump(after, "Level0"));
  EXPECT_FALSE(ActiveInDump(after, "Level1"));
  ASSERT_EQ(after["enemies"].size(), 1u);
  EXPECT_EQ(after["enemies"][0]["isLastEnemy"], true);
  EXPECT_EQ(after["player"]["position"], Json::array({0.0, 0.0, -6.0}));
  EXPECT_EQ(after["match"]["isGameOver"], false);
  EXPECT_EQ(after["camera"]["rageCam"]["isOn"], false);
  EXPECT_EQ(after["coins"], 0);

  // The menu has a wallet too, and the dump shows it there.
  apptest::WriteFile(scratch / "menu.txt", "frames 2\ndump\n");
  const apptest::ExeResult menu = apptest::RunExe(
      {"--headless", "--scene", "MenuScene", "--script", "menu.txt", "--data-dir", "data"}, scratch);
  ASSERT_EQ(menu.exitCode, 0) << menu.err;
  EXPECT_EQ(Json::parse(menu.out)["coins"], 0);
}

// The bot's first wave in the dumps: mid-fight the finder's target, the combo, the enemy's
// health with its face, the rage bar; after the last kill the target gone and slow motion on.
TEST(HeadlessSampleScene, TheDumpFollowsTheFightAndTheSlowMotionAfterIt) {
  apptest::TempDir scratch;
  apptest::WriteFile(scratch / "fight.txt", "wait 5\ndump\nwait 3\ndump\n");
  const apptest::ExeResult run = apptest::RunExe(
      {"--headless", "--scene", "SampleScene", "--autoplay", "--script", "fight.txt", "--data-dir", "data"}, scratch);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::size_t split = run.out.find('\n');
  ASSERT_NE(split, std::string::npos);
  const Json fighting = Json::parse(run.out.substr(0, split));
  const Json after = Json::parse(run.out.substr(split + 1));

  EXPECT_EQ(fighting["player"]["target"], "Enemy 1") << "spawned enemies are numbered";
  EXPECT_GE(fighting["player"]["moveNumber"].get<int>(), 0);
  EXPECT_LE(fighting["player"]["moveNumber"].get<int>(), 9);
  ASSERT_EQ(fighting["enemies"].size(), 1u);
  EXPECT_EQ(fighting["enemies"][0]["currentHealth"], 2);
  EXPECT_EQ(fighting["enemies"][0]["faceState"], 2) << "the band-aid at half health";
  EXPECT_GT(fighting["rage"]["value"].get<double>(), 0.0);
  EXPECT_EQ(fighting["rage"]["max"], 12.0);
  EXPECT_EQ(fighting["rage"]["inRage"], false);
  EXPECT_EQ(fighting["slowMotion"], (Json{{"isActive", false}, {"isSlow", true}}));

  EXPECT_EQ(after["enemies"][0]["isDead"], true);
  EXPECT_EQ(after["player"]["target"], nullptr);
  EXPECT_EQ(after["player"]["currentMove"], 0);
  EXPECT_EQ(after["slowMotion"], (Json{{"isActive", true}, {"isSlow", false}}));
  EXPECT_NEAR(after["timeScale"].get<double>(), 0.2, 1e-6);
}

}  // namespace
