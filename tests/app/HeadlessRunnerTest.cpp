/*
 * Drives a platform::Engine from parsed scripts and checks what arrives in the scene: frames and
 * time, button clicks, key edges and axes. The fixture loads a small scene whose buttons share one
 * click counter and whose probe component records the input it sees in each frame. Tests parse a
 * text, hand it to a HeadlessRunner on that engine, and compare the returned number of failures,
 * the log and the recorded values.
 */
#include "platform/backends/headless/HeadlessRunner.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/backends/headless/Script.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"

namespace {

using platform::HeadlessRunner;
using platform::Script;

// Writes what the input looked like to the component in every frame it ran.
class KeyProbe : public platform::Component {
 public:
  // One entry for each frame, an empty string when the key did nothing, so the position in the
  // vector is the number of the frame.
  std::vector<std::string> frames;
  std::vector<std::pair<float, float>> axes;

 protected:
  void OnUpdate() override {
    using platform::Input;
    std::string seen;
    if (Input::GetKeyDown(platform::Key::Space)) seen += "down ";
    if (Input::GetKey(platform::Key::Space)) seen += "held ";
    if (Input::GetKeyUp(platform::Key::Space)) seen += "up ";
    frames.push_back(seen);
    axes.emplace_back(Input::GetAxis("Horizontal"), Input::GetAxis("Vertical"));
  }
};

class HeadlessRunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = std::make_unique<platform::Engine>(platform::Engine::Def{});
    // Each object stands for one outcome of a click: Go works by name or path, Locked has a button
    // that refuses, Hidden is inactive, and Plain has no button. All listeners raise the same
    // counter, so a click that wrongly got through to Locked or Hidden would show in `clicks`.
    engine->LoadScene("Fixture", [this](platform::Scene& s) {
      auto& panel = s.CreateObject("Panel");
      auto& go = s.CreateObject("Go", &panel.GetTransform()).AddComponent<platform::Button>();
      go.onClick.AddListener([this] { ++clicks; });
      auto& locked = s.CreateObject("Locked").AddComponent<platform::Button>();
      locked.interactable = false;
      locked.onClick.AddListener([this] { ++clicks; });
      auto& hidden = s.CreateObject("Hidden");
      hidden.AddComponent<platform::Button>().onClick.AddListener([this] { ++clicks; });
      hidden.SetActive(false);
      s.CreateObject("Plain");
      probe = &s.CreateObject("Probe").AddComponent<KeyProbe>();
    });
  }
  void TearDown() override { engine.reset(); }

  Script Parse(const std::string& text) {
    std::string error;
    auto script = Script::Parse(text, "s.txt", error);
    EXPECT_TRUE(script) << error;
    // Falls back to a script without commands, so that a parse error is reported above instead of
    // dereferencing an empty optional.
    return script ? *script : Script();
  }

  std::unique_ptr<platform::Engine> engine;
  // Points into the loaded scene without owning the component, so it must not be used once the
  // engine is reset.
  KeyProbe* probe = nullptr;
  int clicks = 0;
};

TEST(HeadlessRunnerFrames, SecondsRoundUpToWholeFramesButNotOnNoise) {
  struct Case {
    double seconds, step;
    std::uint64_t frames;
  };
  // A wait must never end early, so 0.51 s, which is 30.6 frames, becomes 31. Yet the division can
  // land a hair above a whole number, and then rounding up would add a frame nobody asked for. The
  // tolerance has to stay small: 0.30001 s at 0.1 is 3.0001 frames and does become 4.
  const std::vector<Case> cases = {
      {0.0, 1.0 / 60, 0},     {0.5, 1.0 / 60, 30},  // 0.5 / (1/60) is 30.000000000000004
      {0.51, 1.0 / 60, 31},   {1.0 / 60, 1.0 / 60, 1},
      {0.3, 0.1, 3},          // 0.3 / 0.1 is 2.9999999999999996
      {0.30001, 0.1, 4},      {100.0, 1.0 / 60, 6000},
      {0.001, 1.0 / 3, 1},    // any real wait lasts at least one frame
  };
  platform::Engine engine(platform::Engine::Def{});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.seconds) + " s at " + std::to_string(c.step));
    EXPECT_EQ(HeadlessRunner(engine, c.step).FramesFor(c.seconds), c.frames);
  }
}

TEST_F(HeadlessRunnerTest, WaitCountsRealSecondsWhateverTheTimeScale) {
  // At a quarter of the speed a wait on scaled time would take 240 frames instead of 60.
  engine->GetClock().SetTimeScale(0.25f);
  HeadlessRunner runner(*engine);
  // 60 frames for the second, 6 more, and none for wait 0. The 66 frames make 1.1 real seconds and
  // 0.275 scaled ones. The empty callback is enough because the script has no dump.
  EXPECT_EQ(runner.RunScript(Parse("wait 1\nframes 6\nwait 0"), {}), 0);
  EXPECT_EQ(runner.FramesRun(), 66u);
  EXPECT_EQ(engine->GetClock().FrameCount(), 66u);
  EXPECT_NEAR(engine->GetClock().UnscaledTime(), 1.1, 1e-9);
  EXPECT_NEAR(engine->GetClock().Time(), 0.275, 1e-9);
}

TEST_F(HeadlessRunnerTest, ClickFindsActiveButtonsByNameOrPathAndReportsTheRestByLine) {
  platform::LogCapture log;
  HeadlessRunner runner(*engine);
  int dumps = 0;
  const int failures = runner.RunScript(Parse("click Go\n"
                                              "click Panel/Go\n"
                                              "click Locked\n"      // refuses quietly, as for a tap
                                              "click Hidden\n"      // inactive objects cannot be found
                                              "click Plain\n"
                                              "click Panel/Gone\n"
                                              "dump\n"),
                                        [&] {
                                          // Reached although three clicks before it failed, which
                                          // shows that a failure does not end the script.
                                          ++dumps;
                                          return true;
                                        });
  // Both come from the same button, found once by its name and once by its path.
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(dumps, 1);
  // Hidden, Plain and Panel/Gone. The click on Locked is not a failure, as the object and its
  // button were found.
  EXPECT_EQ(failures, 3);
  EXPECT_TRUE(log.Contains("s.txt:4: click: no active object 'Hidden'")) << testing::PrintToString(log.Lines());
  EXPECT_TRUE(log.Contains("s.txt:5: click: 'Plain' has no button"));
  EXPECT_TRUE(log.Contains("s.txt:6: click: no active object 'Panel/Gone'"));
  EXPECT_FALSE(log.Contains("s.txt:3:"));
}

TEST_F(HeadlessRunnerTest, AFailedDumpCountsAsAFailure) {
  platform::LogCapture log;
  HeadlessRunner runner(*engine);
  // The callback's return value says whether the dump was written; false adds one to the failures
  // and logs the line of the dump command.
  EXPECT_EQ(runner.RunScript(Parse("frames 1\ndump"), [] { return false; }), 1);
  EXPECT_TRUE(log.Contains("s.txt:2: dump: the state dump was not written"));
}

// A key pressed between frames shows its down edge in the next frame only, is held until
// released, and shows the up edge in the frame after the release.
TEST_F(HeadlessRunnerTest, PressAndReleaseReachTheInputAtTheNextFrame) {
  HeadlessRunner runner(*engine);
  EXPECT_EQ(runner.RunScript(Parse("frames 1\npress space\nframes 2\nrelease space\nframes 2"), {}), 0);
  // The frame before the press is blank, the two while the key is held share one down edge, and of
  // the two after the release just the first shows the up edge.
  EXPECT_EQ(probe->frames, (std::vector<std::string>{"", "down held ", "held ", "up ", ""}));
}

TEST_F(HeadlessRunnerTest, AxisHoldsBothAxesOverTheKeyboard) {
  HeadlessRunner runner(*engine);
  EXPECT_EQ(runner.RunScript(Parse("press d\nframes 1\naxis -0.5 1\nframes 1\naxis 0 0\nframes 1"), {}), 0);
  using Axes = std::vector<std::pair<float, float>>;
  // The d key gives (1, 0) and is never released. The axis command replaces that value, and axis 0
  // 0 holds both axes at zero instead of handing them back to the keyboard.
  EXPECT_EQ(probe->axes, (Axes{{1.f, 0.f}, {-0.5f, 1.f}, {0.f, 0.f}}));
}

}  // namespace
