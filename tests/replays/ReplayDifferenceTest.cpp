// A recording pins behaviour: a small fixture scene recorded once replays to the same dump,
// and once its behaviour is changed on purpose the replay ends elsewhere, and the difference
// between the two dumps says where, in words a reader can follow.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/AppTestSupport.h"
#include "platform/backends/headless/HeadlessRunner.h"
#include "platform/backends/headless/Script.h"
#include "platform/dump/StateDump.h"
#include "platform/input/Input.h"
#include "platform/replay/Recorder.h"
#include "platform/replay/Recording.h"
#include "platform/replay/ReplayPlayer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneRegistry.h"
#include "platform/ui/Button.h"
#include "replays/DumpDifference.h"

namespace {

// The behaviour under test: how far the walker goes a second while D is held.
float gSpeed = 1.f;

class Walker : public platform::Component {
 public:
  float x = 0.f;
  int jumps = 0;

 protected:
  void OnUpdate() override {
    if (platform::Input::GetKey(platform::Key::D)) x += gSpeed * static_cast<float>(Clock().DeltaTime());
  }
  platform::Clock& Clock() { return platform::Engine::Current().GetClock(); }
};

Walker* gWalker = nullptr;

class ReplayDifference : public ::testing::Test {
 protected:
  void SetUp() override {
    gSpeed = 1.f;
    platform::SceneRegistry::Register("ReplayWalk", [](platform::Scene& s) {
      gWalker = &s.CreateObject("Walker").AddComponent<Walker>();
      s.CreateObject("Jump").AddComponent<platform::Button>().onClick.AddListener([] { ++gWalker->jumps; });
    });
    platform::StateDump::AddSection("walker", [](platform::Engine&) {
      return platform::StateDump::Json{{"x", gWalker->x}, {"jumps", gWalker->jumps}};
    });
  }
  void TearDown() override { platform::StateDump::RemoveSection("walker"); }

  // Records the fixture under `script`; returns the final pretty dump.
  std::string Record(const std::string& script) {
    std::string error;
    const auto parsed = platform::Script::Parse(script, "walk.txt", error);
    EXPECT_TRUE(parsed) << error;
    platform::Engine engine({.seed = 7, .settings = nullptr});
    auto recorder = platform::Recorder::Start(engine, {.file = scratch / "walk.replay", .build = "test", .scene = "ReplayWalk", .seed = 7}, error);
    EXPECT_TRUE(recorder) << error;
    engine.LoadScene("ReplayWalk");
    platform::HeadlessRunner runner(engine, 0.1);
    runner.SetAfterFrame([&] { recorder->EndFrame(); });
    runner.RunScript(*parsed, {});
    const std::string dump = platform::StateDump::ToString(engine, true);
    EXPECT_TRUE(recorder->Finish(dump));
    return dump;
  }
  std::string Replay() {
    std::string error;
    const auto recording = platform::Recording::Load(scratch / "walk.replay", error);
    EXPECT_TRUE(recording) << error;
    platform::Engine engine({.seed = recording->header.seed, .settings = platform::ReplayPlayer::StartingSettings(*recording)});
    platform::ReplayPlayer player(engine, *recording);
    engine.LoadScene(recording->header.scene);
    while (player.Step()) {
    }
    EXPECT_EQ(player.Failures(), 0);
    return platform::StateDump::ToString(engine, true);
  }

  apptest::TempDir scratch;
};

TEST_F(ReplayDifference, TheSameBehaviourReplaysToTheSameDumpAChangedOneSaysWhatMoved) {
  const std::string recorded = Record("frames 2\npress d\nframes 10\nclick Jump\nrelease d\nframes 3\n");
  EXPECT_EQ(Replay(), recorded) << "nothing changed, so the replay ends where the run did";

  gSpeed = 2.f;  // the deliberate change
  const std::string replayed = Replay();
  ASSERT_NE(replayed, recorded);
  const std::string difference =
      replaytest::Difference(nlohmann::json::parse(recorded), nlohmann::json::parse(replayed));
  // D was held for ten frames of 0.1 s: one unit at the old speed, two at the new.
  EXPECT_EQ(difference, "  walker.x: 1.0000001192092896 -> 2.000000238418579\n");
}

}  // namespace
