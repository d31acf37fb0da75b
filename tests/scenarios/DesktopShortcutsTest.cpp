#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "SampleSceneFixture.h"
#include "app/AppTestSupport.h"
#include "app/DesktopShortcuts.h"
#include "platform/dump/StateDump.h"
#include "scenes/MenuScene.h"
#include "wardrobe/OutfitChanger.h"

namespace {

using NALVEX::Gumbrawl::DesktopShortcuts;
using platform::Key;

constexpr const char* kOutfits = "Canvas/Wardrobe/OutfitsList/Content";

// The real scenes with the shortcuts attached as both front ends attach them; keys go down
// and up between frames, as a script's `press` and `release` do.
class DesktopShortcutsTest : public SampleSceneFixture {
 protected:
  void SetUp() override {
    SampleSceneFixture::SetUp();
    NALVEX::Gumbrawl::MenuScene::Register();
    DesktopShortcuts::Attach(*engine);
  }
  void LoadMenu() {
    ASSERT_TRUE(engine->LoadScene(NALVEX::Gumbrawl::MenuScene::kName));
    scene = engine->ActiveScene();
    Frames(1);
  }
  void Tap(Key key) {
    platform::Input::SetKeyState(key, true);
    Frames(1);
    platform::Input::SetKeyState(key, false);
    Frames(1);
  }
  std::string SceneName() { return engine->ActiveScene()->Name(); }
  int Worn() { return Player().Object().GetComponent<NALVEX::Gumbrawl::OutfitChanger>()->outfitIndex; }
};

TEST_F(DesktopShortcutsTest, EnterGoesFromTheMenuThroughTheLoaderIntoAWave) {
  LoadMenu();
  Tap(Key::Enter);
  EXPECT_TRUE(Shown("LoadingScreen")) << "Play was pressed";
  Frames(3);
  ASSERT_TRUE(Shown("ContinueButton"));
  Frames(60);
  EXPECT_EQ(SceneName(), "MenuScene") << "the loader still waits for its tap";

  Tap(Key::Enter);
  Frames(3);
  ASSERT_EQ(SceneName(), "SampleScene");
  scene = engine->ActiveScene();
  Frames(1);
  ASSERT_TRUE(Shown("PlayButton"));

  Tap(Key::Enter);
  EXPECT_FALSE(Shown("Menu"));
  EXPECT_TRUE(Shown("Controls"));
  EXPECT_EQ(Living().size(), 1u) << "the first wave came in";
  EXPECT_EQ(DesktopShortcuts::Press(*engine, Key::Enter), "") << "the fight has no Enter";
}

// Leaving by Escape is the back button's click: a previewed outfit that is not owned is taken
// off again, and the one stored as chosen is worn. Enter buys, then selects.
TEST_F(DesktopShortcutsTest, TheWardrobeTakesEnterAsBuyOrSelectAndEscapeAsBack) {
  engine->GetSettings().SetInt("Coins", 2500);
  Load();
  Click("WardrobeButton");
  HandOver();
  Frames(1);
  Click(std::string(kOutfits) + "/Item_02");
  ASSERT_TRUE(Shown("BuyButton"));
  Tap(Key::Enter);
  EXPECT_EQ(StoredInt("Coins"), 0) << "bought";
  ASSERT_TRUE(Shown("SelectButton"));
  Tap(Key::Enter);
  EXPECT_EQ(StoredInt("OutfitIndex"), 1) << "selected";

  Click(std::string(kOutfits) + "/Item_03");
  EXPECT_EQ(Worn(), 2) << "previewed, not owned";
  Tap(Key::Escape);
  HandOver();
  EXPECT_FALSE(Shown("Wardrobe"));
  EXPECT_TRUE(Shown("Menu"));
  EXPECT_EQ(Worn(), 1) << "back to the stored outfit";
  EXPECT_EQ(StoredInt("OutfitIndex"), 1);
  EXPECT_EQ(engine->GetSettings().GetString("UnlockedOutfits", ""), "1|1|0|0|0|0|0|0|0|0|0|0|0|0");
}

// The board covers the menu while it counts up; neither key may reach past it until its
// next-wave button shows, and then both take it.
TEST_F(DesktopShortcutsTest, TheScoreBoardAnswersOnlyItsNextWaveButton) {
  Load();
  Tap(Key::Enter);
  for (auto* enemy : Living()) Fell(*enemy);
  for (int i = 0; i < 60 * 10 && !Shown("ScoreBoard"); ++i) Frames(1);
  ASSERT_TRUE(Shown("ScoreBoard"));
  ASSERT_FALSE(Shown("NextWaveButton"));
  EXPECT_EQ(DesktopShortcuts::Press(*engine, Key::Enter), "");
  EXPECT_EQ(DesktopShortcuts::Press(*engine, Key::Escape), "");

  UntilNextWaveButton();
  Tap(Key::Escape);
  EXPECT_EQ(Gc().SubLevelIndex(), 1) << "the next wave";
  EXPECT_FALSE(Shown("ScoreBoard"));
  EXPECT_TRUE(Shown("Menu"));
  EXPECT_TRUE(Living().empty()) << "the menu is up, not a wave";
}

// Where Escape has no back button, a run with it is the same run as one without.
TEST_F(DesktopShortcutsTest, EscapeElsewhereChangesNothing) {
  struct Case {
    const char* where;
    std::function<void()> reach;
  };
  const Case cases[] = {
      {"the menu scene", [&] { LoadMenu(); }},
      {"the menu's loading screen", [&] { LoadMenu(); Click("PlayButton"); Frames(5); }},
      {"the game scene's menu", [&] { Load(); }},
      {"a wave", [&] { Load(); Click("PlayButton"); Frames(30); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    std::string dumps[2];
    for (int run = 0; run < 2; ++run) {
      TearDown();
      SetUp();
      c.reach();
      if (run == 1) {
        EXPECT_EQ(DesktopShortcuts::Press(*engine, Key::Escape), "");
        Tap(Key::Escape);
      } else {
        Frames(2);
      }
      Frames(30);
      dumps[run] = platform::StateDump::ToString(*engine, false);
    }
    EXPECT_EQ(dumps[0], dumps[1]);
  }
}

// The real binary attaches the shortcuts headless too, so a script's `press enter` plays.
TEST(DesktopShortcutsBinary, AScriptPressesEnterFromTheMenuIntoTheGameScene) {
  apptest::TempDir scratch;
  apptest::WriteFile(scratch / "s.txt",
                     "frames 1\npress enter\nframes 1\nrelease enter\nframes 5\n"
                     "press enter\nframes 1\nrelease enter\nframes 5\ndump\n");
  const apptest::ExeResult run = apptest::RunExe(
      {"--headless", "--scene", "MenuScene", "--data-dir", "data", "--script", "s.txt", "--dump-state", "state.json"},
      scratch);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(nlohmann::json::parse(apptest::ReadFile(scratch / "state.json"))["scene"], "SampleScene");
}

}  // namespace
