// One player's evening, end to end on the real scenes: from the menu through the loader into
// the game, coins for videos spent in the wardrobe, a won wave paying 500 and doubled by an
// advertisement, the next wave, and a restart that resumes at the wave last won.
#include <string>

#include "SampleSceneFixture.h"
#include "platform/ui/Text.h"
#include "scenes/MenuScene.h"

namespace {

class Journey : public SampleSceneFixture {
 protected:
  // Runs frames until `done` holds (the scene pointer follows scene changes); false on timeout.
  template <class Done>
  bool Until(Done done, int maxFrames = 60 * 30) {
    for (int i = 0; i < maxFrames; ++i) {
      scene = engine->ActiveScene();
      if (done()) return true;
      Frames(1);
    }
    scene = engine->ActiveScene();
    return done();
  }
  int Coins() { return engine->GetSettings().GetInt("Coins", 0); }
  std::string Label(const std::string& path) { return Object(path).GetComponent<platform::Text>()->GetText(); }
  // Through the loading screen: the continue button, then the new scene.
  void ThroughTheLoader(const char* sceneName) {
    const platform::Scene* before = engine->ActiveScene();
    ASSERT_TRUE(Until([&] { return scene->Find("ContinueButton") != nullptr; }, 60 * 5));
    Click("ContinueButton");
    ASSERT_TRUE(Until([&] { return scene != before; }, 60 * 5));
    EXPECT_EQ(scene->Name(), sceneName);
    Frames(1);
  }
};

TEST_F(Journey, MenuToWardrobeToAWonWaveDoubledAndARestartThatResumes) {
  NALVEX::Gumbrawl::MenuScene::Register();
  ASSERT_TRUE(engine->LoadScene(NALVEX::Gumbrawl::MenuScene::kName));
  scene = engine->ActiveScene();
  Frames(1);
  Click("PlayButton");
  ThroughTheLoader("SampleScene");
  EXPECT_EQ(Label("WaveTitle"), "LEVEL 01");

  // Two videos pay for a prop.
  for (int video = 1; video <= 2; ++video) {
    Click("VideoCoinsButton");
    ASSERT_TRUE(Until([&] { return Coins() == 1000 * video; }, 60 * 5)) << "video " << video;
  }
  Click("WardrobeButton");
  HandOver();
  Frames(1);
  Click("PropTab");
  Click("Canvas/Wardrobe/PropsList/Content/Item_03");
  Click("BuyButton");
  EXPECT_EQ(Coins(), 0);
  EXPECT_EQ(engine->GetSettings().GetString("UnlockedProps", "").substr(0, 6), "1|0|1|");
  Click("BackButton");
  HandOver();

  // The first wave: its one enemy falls, 500 coins, the claim doubles them.
  Click("PlayButton");
  Frames(2);
  for (auto* enemy : Living()) Fell(*enemy);
  ASSERT_TRUE(Until([&] { return scene->Find("ClaimButton") != nullptr; }, 60 * 10));
  EXPECT_EQ(Coins(), 500);
  Click("ClaimButton");
  ASSERT_TRUE(Until([&] { return Coins() == 1000; }, 60 * 10));
  UntilNextWaveButton();
  Click("NextWaveButton");
  Frames(1);
  EXPECT_EQ(Gc().SubLevelIndex(), 1);
  EXPECT_EQ(Label("WaveTitle"), "LEVEL 02");
  EXPECT_EQ(engine->GetSettings().GetInt("SubLevelIndex", -1), 0) << "the store names the wave last won";

  // A restart replays the won wave with its title number, and keeps everything earned.
  Click("RestartButton");
  ThroughTheLoader("SampleScene");
  EXPECT_EQ(Gc().SubLevelIndex(), 0);
  EXPECT_EQ(Label("WaveTitle"), "LEVEL 01");
  EXPECT_EQ(Coins(), 1000);
  EXPECT_EQ(engine->GetSettings().GetString("UnlockedProps", "").substr(0, 6), "1|0|1|");
}

}  // namespace
