/*
 * Drives a scene loader through real engine frames and checks what its loading screen, bar and
 * continue button show on the way. SetUp registers a home and a target scene and loads the home
 * one, whose builder wires up the loader; a test then starts a load, steps frames until the button
 * shows, taps, and looks at which scene is active. The loader belongs to the scene it was built
 * in, so a pointer to it goes stale once another scene takes over. The build and start counters
 * are process-wide and are zeroed before each test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "helpers/LevelManager.h"
#include "menus/Scenes.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRegistry.h"
#include "platform/time/Clock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"

using NALVEX::Helpers::LevelManager;
using platform::Scene;
using platform::SceneObject;
using platform::SceneRegistry;

namespace {

// The prefix keeps these names apart from real scene names such as "MenuScene", since both kinds
// share one process-wide registry.
constexpr const char* kHome = "LevelManagerTest.Home";
constexpr const char* kTarget = "LevelManagerTest.Target";

int gHomeBuilds = 0;
int gTargetBuilds = 0;

// Counts the start-ups of the scene it sits in, to tell a fresh scene from the old one.
class StartProbe : public platform::Component {
 public:
  // Static, because a probe goes away with its scene while the count has to span the old scene and
  // the new one.
  static inline int starts = 0;

 protected:
  void OnStart() override { ++starts; }
};

// The loader as a scene sets it up: under "Canvas", placed first, a hidden loading screen
// holding the bar, and a continue button whose click calls TapToContinue.
LevelManager& BuildLoader(Scene& scene) {
  SceneObject& canvas = scene.CreateObject("Canvas");
  scene.CreateObject("Menu", &canvas.GetTransform());
  SceneObject& loaderObject = scene.CreateObject("Loader", &canvas.GetTransform());
  // The object stays inactive until its fields are filled in, so whatever the loader does on
  // becoming active finds them wired.
  loaderObject.SetActive(false);
  // Puts the loader ahead of "Menu", so finding it last among its siblings later on proves that it
  // moved itself.
  loaderObject.GetTransform().SetAsFirstSibling();
  auto& loader = loaderObject.AddComponent<LevelManager>();
  SceneObject& screen = scene.CreateObject("LoadingScreen", &loaderObject.GetTransform());
  loader.loadingBar = &scene.CreateObject("LoadingBar", &screen.GetTransform()).AddComponent<platform::Slider>();
  SceneObject& activation = scene.CreateObject("Continue", &screen.GetTransform());
  // The lambda holds a plain reference to the loader. The button sits below the loader's own
  // object, so both belong to the same scene.
  activation.AddComponent<platform::Button>().onClick.AddListener([&loader] { loader.TapToContinue(); });
  screen.SetActive(false);
  loader.loadingScreen = &screen;
  loader.sceneActivationButton = &activation;
  loaderObject.SetActive(true);
  scene.CreateObject("Probe").AddComponent<StartProbe>();
  return loader;
}

// What the player sees of one loader.
struct Shown {
  bool screen = false;
  bool bar = false;
  // Lies outside the bar's 0 to 1 range, so a default Shown cannot equal a real reading.
  float barValue = -1.f;
  bool button = false;
  friend bool operator==(const Shown&, const Shown&) = default;
};

std::ostream& operator<<(std::ostream& os, const Shown& s) {
  return os << "{screen " << s.screen << ", bar " << s.bar << " at " << s.barValue << ", button " << s.button << "}";
}

// Reads the objects' own active flags, not whether a parent hides them. The button can therefore
// read as on while the whole loading screen is off.
Shown Look(const LevelManager& loader) {
  return {loader.loadingScreen->ActiveSelf(), loader.loadingBar->Object().ActiveSelf(), loader.loadingBar->Value(),
          loader.sceneActivationButton->ActiveSelf()};
}

// Before a load only the screen's own flag is off. The bar and the button keep theirs on and are
// hidden by being under the screen.
const Shown kIdle{false, true, 0.f, true};
const Shown kLoading{true, true, 0.f, false};
const Shown kReady{true, false, 1.f, true};

// Keeps a builder registered under a real scene name for one test and puts back the one
// that was there (the registry is process-wide; it has no removal).
class ScopedScene {
 public:
  // The parameter has the member's name and has been moved from by the time the body runs, so the
  // body must say this->name. The old builder is copied before Register replaces it.
  ScopedScene(std::string name, SceneRegistry::Builder builder) : name(std::move(name)) {
    if (const SceneRegistry::Builder* old = SceneRegistry::Find(this->name)) previous = *old;
    SceneRegistry::Register(this->name, std::move(builder));
  }
  ~ScopedScene() {
    if (previous) SceneRegistry::Register(name, *previous);
  }
  // A copy would put the old builder back a second time, at some other moment.
  ScopedScene(const ScopedScene&) = delete;
  ScopedScene& operator=(const ScopedScene&) = delete;

 private:
  std::string name;
  std::optional<SceneRegistry::Builder> previous;
};

class LevelManagerTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // Zeroed before the home scene is loaded, so gHomeBuilds is already 1 when a test body starts.
    // That is why the restart test expects 2.
    gHomeBuilds = gTargetBuilds = 0;
    StartProbe::starts = 0;
    SceneRegistry::Register(kHome, [](Scene& s) {
      ++gHomeBuilds;
      BuildLoader(s);
    });
    // The target scene has no loader in it, so LevelManager::instance is empty once this scene is
    // active.
    SceneRegistry::Register(kTarget, [](Scene& s) {
      ++gTargetBuilds;
      s.CreateObject("TargetMarker");
    });
    // The home scene through the registry, as the game loads it.
    ASSERT_TRUE(engine->LoadScene(std::string_view(kHome)));
    Frames(2);  // replaced at the end of the first, started in the second
    ASSERT_EQ(engine->ActiveScene()->Name(), kHome);
    loader = LevelManager::instance.Get();
    ASSERT_NE(loader, nullptr);
  }

  // Runs frames until the continue button shows; the load gets there within a few frames.
  void RunUntilReady() {
    for (int i = 0; i < 10 && !Look(*loader).button; ++i) Frames(1);
    ASSERT_EQ(Look(*loader), kReady);
  }
  std::string Active() { return engine->ActiveScene()->Name(); }

  LevelManager* loader = nullptr;
};

TEST_F(LevelManagerTest, CreationRegistersAndPutsTheLoaderLastAmongItsSiblings) {
  EXPECT_EQ(loader->Object().Name(), "Loader");
  const platform::Transform& canvas = *loader->GetTransform().Parent();
  EXPECT_EQ(&canvas.Child(canvas.ChildCount() - 1), &loader->GetTransform());
  EXPECT_FALSE(loader->isButtonPressed);
  EXPECT_EQ(Look(*loader), kIdle);
}

TEST_F(LevelManagerTest, ContinueShowsOnlyWithAFullBarAndTheSceneWaitsForTheTap) {
  loader->LoadLevel(kTarget);
  EXPECT_EQ(Look(*loader), kLoading) << "the first pass runs at once";

  // One snapshot per frame. Each must equal one of two whole states, so a button beside a visible
  // bar, or a bar stopped part of the way, fails in the frame where it happens.
  std::vector<Shown> seen;
  for (int frame = 0; frame < 120; ++frame) {
    Frames(1);
    seen.push_back(Look(*loader));
  }
  EXPECT_EQ(seen.front(), kLoading) << "nothing is loaded yet in the first frame";
  for (const Shown& s : seen) {
    if (s.button) {
      EXPECT_EQ(s, kReady);
    } else {
      EXPECT_EQ(s, kLoading);
    }
  }
  EXPECT_EQ(seen.back(), kReady);
  EXPECT_EQ(Active(), kHome) << "a player who never taps stays on the loading screen";
  EXPECT_EQ(gTargetBuilds, 1) << "the scene is loaded, only held back";

  // Goes through the button and its listener from BuildLoader instead of calling TapToContinue
  // directly, so the wiring is tested too.
  ASSERT_TRUE(loader->sceneActivationButton->GetComponent<platform::Button>()->Click());
  EXPECT_TRUE(loader->isButtonPressed);
  // The click falls between two frames, so the next frame's pass already sees it and the scene
  // changes by the end of that frame.
  Frames(1);
  EXPECT_EQ(Active(), kTarget);
  EXPECT_NE(engine->ActiveScene()->Find("TargetMarker"), nullptr);
  EXPECT_FALSE(LevelManager::instance) << "the old loader went with its scene";
}

// A tap late in a frame, after the routine's pass, must wait a whole frame for the next pass.
TEST_F(LevelManagerTest, TheTapOnlyRecordsTheRoutineAllowsActivationAtItsNextPass) {
  loader->LoadLevel(kTarget);
  RunUntilReady();
  // The hook runs in later frames too; the flag limits it to a single tap in the first one.
  bool tapNow = true;
  engine->AddFrameHook(platform::FrameStep::Late, [&] {
    if (tapNow && LevelManager::instance) LevelManager::instance->TapToContinue();
    tapNow = false;
  });
  Frames(1);
  EXPECT_EQ(Active(), kHome) << "tapped after this frame's pass";
  EXPECT_TRUE(loader->isButtonPressed);
  Frames(1);
  EXPECT_EQ(Active(), kTarget);
}

TEST_F(LevelManagerTest, ATapFromBeforeTheLoadNeverCarriesOver) {
  // This tap sets isButtonPressed. LoadLevel has to clear it, or the target would become active as
  // soon as it was ready and the 30 frames below would end in the wrong scene.
  loader->TapToContinue();
  loader->LoadLevel(kTarget);
  EXPECT_FALSE(loader->isButtonPressed);
  Frames(30);
  ASSERT_EQ(Active(), kHome);
  EXPECT_EQ(Look(*loader), kReady);
}

TEST_F(LevelManagerTest, RestartAtTimeScaleZeroReloadsTheActiveSceneFresh) {
  // Scaled time stands still at zero, as in a paused game. A load that waited on it would not be
  // ready within RunUntilReady's ten frames.
  platform::Time::SetTimeScale(0.f);
  LevelManager* old = loader;
  const int startsBefore = StartProbe::starts;
  old->RestartLevel();
  RunUntilReady();
  old->TapToContinue();
  // The first frame switches scenes and the second runs the new scene's start-up, which the probe
  // counts.
  Frames(2);
  EXPECT_EQ(Active(), kHome);
  EXPECT_EQ(gHomeBuilds, 2) << "a full fresh load, not a reuse";
  ASSERT_TRUE(LevelManager::instance);
  EXPECT_NE(LevelManager::instance.Get(), old);
  EXPECT_EQ(Look(*LevelManager::instance), kIdle) << "the new scene starts as its builder set it";
  EXPECT_EQ(StartProbe::starts, startsBefore + 1) << "the new scene ran its start-up";
  EXPECT_FLOAT_EQ(platform::Time::timeScale(), 0.f) << "the loader leaves the time scale alone";
}

TEST_F(LevelManagerTest, MenuAndGameOperationsLoadTheirScenesByName) {
  struct Case {
    const char* scene;
    void (LevelManager::*operation)();
  };
  const Case cases[] = {
      {NALVEX::Gumbrawl::Scenes::MenuScene, &LevelManager::LoadMenuScene},
      {NALVEX::Gumbrawl::Scenes::GameScene, &LevelManager::LoadGameScene},
  };
  // The scoped scenes below are registered under literal names, so the constants must have exactly
  // these values for the operations to reach them.
  EXPECT_STREQ(NALVEX::Gumbrawl::Scenes::MenuScene, "MenuScene");
  EXPECT_STREQ(NALVEX::Gumbrawl::Scenes::GameScene, "SampleScene");
  ScopedScene menu("MenuScene", [](Scene& s) { BuildLoader(s); });
  ScopedScene game("SampleScene", [](Scene& s) { BuildLoader(s); });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    (LevelManager::instance.Get()->*c.operation)();
    // The previous case's switch took its loader away with its scene, and RunUntilReady works
    // through this member, so it is set again.
    loader = LevelManager::instance.Get();
    RunUntilReady();
    loader->TapToContinue();
    Frames(1);
    EXPECT_EQ(Active(), c.scene);
  }
}

TEST_F(LevelManagerTest, AnUnknownSceneGivesNoLoadAndNoLoadingScreen) {
  platform::LogCapture logs;
  loader->LoadLevel("NoSuchScene");
  Frames(10);
  EXPECT_TRUE(logs.Contains("no scene named 'NoSuchScene'"));
  EXPECT_EQ(Look(*loader), kIdle);
  EXPECT_EQ(Active(), kHome);
  EXPECT_EQ(engine->ActiveScene()->Routines().Count(), 0u);
}

// A scene the registry holds but whose builder refuses it (bad content) ends the load: the
// loading screen goes instead of waiting for good, and the current scene stays.
TEST_F(LevelManagerTest, ASceneThatCannotBeBuiltTakesTheLoadingScreenAway) {
  // The builder itself succeeds and the failure comes from a later build stage. The load therefore
  // starts and shows its screen before it fails.
  const ScopedScene broken("Broken", [](Scene& s) {
    s.AddBuildStage([](Scene& t) { t.FailBuild("no roster"); });
  });
  platform::LogCapture logs;
  loader->LoadLevel("Broken");
  EXPECT_TRUE(Look(*loader).screen);
  Frames(5);
  EXPECT_TRUE(logs.Contains("'Broken' was not built: no roster"));
  EXPECT_FALSE(Look(*loader).screen);
  EXPECT_EQ(Active(), kHome);
  EXPECT_EQ(engine->ActiveScene()->Routines().Count(), 0u);
}

TEST_F(LevelManagerTest, TwoStartsRunTwoRoutinesAndTheLaterLoadIsTheOneActivated) {
  // Had this first load won, the active scene would still carry the home name, so the last check
  // tells the two apart.
  loader->LoadLevel(kHome);
  loader->LoadLevel(kTarget);
  EXPECT_EQ(engine->ActiveScene()->Routines().Count(), 2u) << "the loader does not guard";
  RunUntilReady();
  // Both routines look at the one loader, so a single tap covers both loads.
  loader->TapToContinue();
  Frames(1);
  EXPECT_EQ(Active(), kTarget);
}

// Worked through: 0.45 / 0.9 is 0.5, 1 / 0.9 is about 1.11 and is cut to 1, and -0.1 / 0.9 is
// below zero and becomes 0. The function is static, so no engine is needed.
TEST(LevelManagerBarTest, TheBarIsTheProgressOverPointNineClampedToZeroToOne) {
  struct Case {
    float progress;
    float bar;
  };
  for (const Case c : {Case{0.f, 0.f}, Case{0.45f, 0.5f}, Case{0.9f, 1.f}, Case{1.f, 1.f}, Case{-0.1f, 0.f}}) {
    SCOPED_TRACE(c.progress);
    EXPECT_FLOAT_EQ(LevelManager::LoadingBarValue(c.progress), c.bar);
  }
}

}  // namespace
