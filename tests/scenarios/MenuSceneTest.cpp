#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/AdManager.h"
#include "platform/ads/Ads.h"
#include "platform/ads/SimulatedAdService.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/os/HeadlessOs.h"
#include "platform/os/Os.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "scenes/MenuScene.h"
#include "scenes/SampleScene.h"
#include "scenarios/QuickAdNetwork.h"

namespace {

using NALVEX::Gumbrawl::MenuScene;

// The real menu scene loaded by name, on the fixed 1/60 s clock, with an in-memory store, the
// quick simulated ad network and the headless share sheet and browser.
class MenuSceneTest : public ::testing::Test {
 protected:
  static constexpr double kStep = 1.0 / 60.0;

  void SetUp() override {
    MenuScene::Register();
    NALVEX::Gumbrawl::SampleScene::Register();
    platform::AudioSystem::SetPaused(false);
    InstallQuickAdNetwork();
    auto owned = std::make_unique<platform::HeadlessOs>();
    os = owned.get();
    platform::Os::SetBackend(std::move(owned));
    engine = std::make_unique<platform::Engine>(platform::Engine::Def{.seed = 7, .settings = nullptr});
  }
  void TearDown() override {
    engine.reset();
    platform::Ads::Install(nullptr);
    platform::Os::SetBackend(nullptr);
    platform::AudioSystem::SetPaused(false);
  }

  void Load() {
    ASSERT_TRUE(engine->LoadScene(MenuScene::kName));
    Frames(1);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Frame(kStep);
  }
  platform::Scene& Active() { return *engine->ActiveScene(); }
  platform::SceneObject& Object(const std::string& name) {
    platform::SceneObject* o = Active().FindIncludingInactive(name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  bool Shown(const std::string& name) { return Object(name).ActiveInHierarchy(); }
  std::string LabelText(const std::string& name) { return Object(name).GetComponent<platform::Text>()->GetText(); }
  // A complete pointer click on the shown object `name`, as a tap would give it.
  void Click(const std::string& name) {
    platform::SceneObject* o = Active().Find(name);
    ASSERT_NE(o, nullptr) << name << " is not shown";
    ASSERT_TRUE(Active().Service<platform::UiSystem>().Click(*o)) << name << " takes no clicks";
  }

  std::unique_ptr<platform::Engine> engine;
  platform::HeadlessOs* os = nullptr;
};

TEST_F(MenuSceneTest, BuildsAndIdlesCleanly) {
  engine->GetSettings().SetInt("Coins", 1234);
  platform::LogCapture log;
  Load();
  Frames(300);
  EXPECT_TRUE(log.Lines().empty()) << "first line: " << (log.Lines().empty() ? "" : log.Lines().front());

  EXPECT_EQ(Active().Name(), MenuScene::kName);
  const auto* canvas = Object("Canvas").GetComponent<platform::Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->referenceResolution, glm::vec2(1280.f, 720.f));
  for (const char* shown : {"Title", "PlayButton", "SoundOnButton", "ShareButton", "PrivacyPolicyButton",
                            "MoreGamesButton", "InterstitialButton", "Wallet"})
    EXPECT_TRUE(Shown(shown)) << shown;
  for (const char* hidden : {"SoundOffButton", "LoadingScreen", "AdLoading"}) EXPECT_FALSE(Shown(hidden)) << hidden;
  EXPECT_EQ(LabelText("WalletCoins"), "1234");
  // The loader's object is last under the canvas, so its screen covers the menu.
  const platform::Transform& root = Object("Canvas").GetTransform();
  EXPECT_EQ(root.Child(root.ChildCount() - 1).Object().Name(), "SceneLoader");
  // The interstitial was requested on the first frame and has loaded by now.
  ASSERT_NE(NALVEX::Gumbrawl::AdManager::instance, nullptr);
  EXPECT_EQ(NALVEX::Gumbrawl::AdManager::instance->Requests().size(), 1u);
}

TEST_F(MenuSceneTest, PlayLoadsTheGameSceneBehindTheLoadingScreenUntilTheTap) {
  Load();
  Click("PlayButton");
  // The routine's first pass runs inside the click: the screen is up, the bar empty, no button.
  EXPECT_TRUE(Shown("LoadingScreen"));
  EXPECT_TRUE(Shown("LoadingBar"));
  EXPECT_FALSE(Shown("ContinueButton"));
  EXPECT_FLOAT_EQ(Object("LoadingBar").GetComponent<platform::Slider>()->Value(), 0.f);

  // The game scene builds in four stages, one a frame, and the routine reads the progress
  // before the frame's stage: the bar climbs a quarter a frame (0.5 at progress 0.45).
  for (const float bar : {0.f, 0.25f, 0.5f, 0.75f}) {
    Frames(1);
    EXPECT_FLOAT_EQ(Object("LoadingBar").GetComponent<platform::Slider>()->Value(), bar);
    EXPECT_FALSE(Shown("ContinueButton"));
  }
  // Loaded (progress 0.9, bar full) the button replaces the bar; without a tap the menu stays.
  Frames(1);
  EXPECT_TRUE(Shown("ContinueButton"));
  EXPECT_FALSE(Shown("LoadingBar"));
  EXPECT_FLOAT_EQ(Object("LoadingBar").GetComponent<platform::Slider>()->Value(), 1.f);
  Frames(120);
  EXPECT_EQ(Active().Name(), MenuScene::kName);
  EXPECT_TRUE(Shown("ContinueButton"));

  // The tap only records; the routine allows the activation at its next pass.
  Click("ContinueButton");
  EXPECT_EQ(Active().Name(), MenuScene::kName);
  Frames(3);
  ASSERT_EQ(Active().Name(), NALVEX::Gumbrawl::SampleScene::kName);
  Frames(1);
  EXPECT_EQ(LabelText("WaveTitle"), "LEVEL 01");
  EXPECT_TRUE(Shown("PlayButton"));
}

// The switch decides on the global audio pause and stores what it set.
TEST_F(MenuSceneTest, SoundSwitchTogglesTheAudioPauseAndTheStoredSound) {
  struct Case {
    const char* name;
    int stored;  // -1: no key
    bool startsOn;
  };
  for (const Case& c : {Case{"first start", -1, true}, Case{"stored on", 1, true}, Case{"stored off", 0, false},
                        Case{"stored 2 counts as off", 2, false}}) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    if (c.stored >= 0) engine->GetSettings().SetInt("Sound", c.stored);
    Load();
    EXPECT_EQ(platform::AudioSystem::IsPaused(), !c.startsOn);
    bool on = c.startsOn;
    for (int press = 0; press < 2; ++press) {
      Click(on ? "SoundOnButton" : "SoundOffButton");
      on = !on;
      Frames(1);
      EXPECT_EQ(platform::AudioSystem::IsPaused(), !on);
      EXPECT_EQ(engine->GetSettings().GetInt("Sound", -1), on ? 1 : 0);
      EXPECT_EQ(Shown("SoundOnButton"), on);
      EXPECT_EQ(Shown("SoundOffButton"), !on);
    }
  }
}

TEST_F(MenuSceneTest, OutsideLinksOpenTheMenusOwnAddresses) {
  Load();
  Click("PrivacyPolicyButton");
  Click("MoreGamesButton");
  // Not Android here: the other address of each pair.
  ASSERT_EQ(os->OpenedUrls().size(), 2u);
  EXPECT_EQ(os->OpenedUrls()[0], MenuScene::kPrivacyIos);
  EXPECT_EQ(os->OpenedUrls()[1], MenuScene::kMoreGamesIos);

  Click("ShareButton");
  ASSERT_TRUE(os->LastShared().has_value());
  EXPECT_EQ(os->LastShared()->text, std::string(MenuScene::kShareMessage) + " \n For Android : \n" +
                                        MenuScene::kShareAndroid + "\n For IOS : \n" + MenuScene::kShareIos);
  EXPECT_FALSE(os->LastShared()->imageSprite.empty());
}

TEST_F(MenuSceneTest, InterstitialButtonShowsTheLoadedAdvertisementMuted) {
  Load();
  Frames(60);  // the first-frame interstitial has loaded
  Click("InterstitialButton");
  EXPECT_TRUE(platform::AudioSystem::IsPaused());
  Frames(1);
  const double shownAt = engine->GetClock().UnscaledTime();
  Frames(30);
  EXPECT_TRUE(engine->FrameHeld()) << "the menu stands still under the advertisement";
  EXPECT_EQ(engine->GetClock().UnscaledTime(), shownAt);
  Frames(59);  // closed by the simulated network after a second, settled the next frame
  EXPECT_FALSE(engine->FrameHeld());
  EXPECT_FALSE(platform::AudioSystem::IsPaused());
  // The next interstitial was asked for at the close.
  EXPECT_EQ(NALVEX::Gumbrawl::AdManager::instance->Requests().size(), 2u);
}

}  // namespace
