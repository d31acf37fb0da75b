/*
 * Runs a scripted ad network inside an engine loop and checks which notifications an ad hears, in
 * what order and on which frame. A test installs the service in one mode, attaches a recorder to a
 * new ad, loads it and steps frames; the service puts its answers in an outbox, from which the hub
 * takes them. The installed ad service and OS backend are process-wide, so the fixture resets the
 * backend around a test, and table cases release their ads before installing the next service. The
 * last two tests work the same switches through script text.
 */
#include "platform/backends/headless/ScriptedAdService.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/AdsFixture.h"
#include "platform/backends/headless/HeadlessRunner.h"
#include "platform/backends/headless/Script.h"
#include "platform/backends/headless/ScriptedInput.h"
#include "platform/core/Log.h"
#include "platform/os/HeadlessOs.h"
#include "platform/os/Os.h"

namespace {

using platform::AdFormat;
using platform::AdNotification;
using platform::ScriptedAdService;
using Mode = ScriptedAdService::Mode;

class ScriptedAdServiceTest : public AdsFixture {
 protected:
  void SetUp() override {
    AdsFixture::SetUp();
    // A null backend brings back the default, which has to be the headless one: the reference cast
    // in Os() throws std::bad_cast on any other.
    platform::Os::SetBackend(nullptr);
  }
  void TearDown() override {
    AdsFixture::TearDown();
    platform::Os::SetBackend(nullptr);
  }

  // The reference is taken before the move because Ads becomes the owner; it is good until another
  // service is installed. The 0.5 and 1.0 are viewing seconds for an interstitial and a rewarded
  // ad, hence 30 and 60 held frames at 1/60 s.
  ScriptedAdService& InstallScripted(Mode mode) {
    auto owned = std::make_unique<ScriptedAdService>(mode, 0.5, 1.0);
    ScriptedAdService& s = *owned;
    s.Initialize("test-app");
    platform::Ads::Install(std::move(owned));
    return s;
  }
  static platform::HeadlessOs& Os() { return dynamic_cast<platform::HeadlessOs&>(platform::Os::Backend()); }

  // Frame of the first notification of `kind`, or 0.
  static std::uint64_t FrameOf(const AdRecorder& r, AdNotification::Kind kind) {
    for (const auto& e : r.heard)
      if (e.notification.kind == kind) return e.frame;
    return 0;
  }
};

// The viewer watches and closes by the mode; nobody calls CloseAd.
TEST_F(ScriptedAdServiceTest, EachModeGivesItsSequence) {
  struct Case {
    Mode mode;
    AdFormat format;
    std::string sequence;
    int rewardFramesAfterClose;  // -1: no reward
    int heldFrames;              // frames held under the advertisement (1/60 s each)
  };
  const std::vector<Case> cases = {
      {Mode::Fill, AdFormat::Interstitial, "Loaded Opened Closed", -1, 30},
      {Mode::Fill, AdFormat::Rewarded, "Loaded Opened RewardEarned Closed", 0, 60},
      {Mode::NoFill, AdFormat::Rewarded, "FailedToLoad:NoFill", -1, 0},
      {Mode::FailShow, AdFormat::Interstitial, "Loaded FailedToShow:ShowFailed", -1, 0},
      {Mode::FailShow, AdFormat::Rewarded, "Loaded FailedToShow:ShowFailed", -1, 0},
      {Mode::RewardAfterClose, AdFormat::Rewarded, "Loaded Opened Closed RewardEarned", 1, 60},
      {Mode::RewardAfterClose, AdFormat::Interstitial, "Loaded Opened Closed", -1, 30},
      {Mode::CloseNoReward, AdFormat::Rewarded, "Loaded Opened Closed", -1, 1},
      {Mode::CloseNoReward, AdFormat::Interstitial, "Loaded Opened Closed", -1, 30},
  };
  int held = 0;
  // Added once for the whole table. Inside the loop, the second case would count its held frames
  // twice, the third three times.
  engine->AddFrameHook(platform::FrameStep::Held, [&] { ++held; });
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(ScriptedAdService::ModeName(c.mode)) + " " + platform::AdFormatName(c.format));
    held = 0;
    InstallScripted(c.mode);
    platform::AdObject& ad = MakeAd(c.format);
    AdRecorder heard(ad);
    ad.On().loaded.AddListener([&](const AdNotification&) { ad.Show(); });
    ad.Load();
    Seconds(3.0);
    EXPECT_EQ(heard.Sequence(), c.sequence);
    const std::uint64_t closed = FrameOf(heard, AdNotification::Kind::Closed);
    const std::uint64_t reward = FrameOf(heard, AdNotification::Kind::RewardEarned);
    // A reward due after 0 frames shares the frame of the close. Rows with -1 skip this, since the
    // sequence already shows that no reward came.
    if (c.rewardFramesAfterClose >= 0) {
      EXPECT_EQ(reward, closed + static_cast<std::uint64_t>(c.rewardFramesAfterClose));
    }
    if (c.mode == Mode::CloseNoReward && c.format == AdFormat::Rewarded) {
      EXPECT_EQ(closed, FrameOf(heard, AdNotification::Kind::Opened)) << "closed as soon as it opens";
    }
    // Shown in the loaded listener; the viewer closes an interstitial when its 0.5 s countdown
    // ends, a rewarded ad when its 1 s are watched, and the game is held meanwhile.
    EXPECT_EQ(held, c.heldFrames);
    // Zero means the ad did not close. Frame numbers stand still during a hold, so even after 60
    // held frames the close is numbered just one past the load.
    if (closed) {
      EXPECT_EQ(closed, FrameOf(heard, AdNotification::Kind::Loaded) + 1) << "heard in the frame after the hold";
    }
    ads.clear();
  }
}

// A latency of 0.25 s is 0.25 x 60 = 15 frames; measured in game time at scale 0.2 it would take
// 75. Zero latency still needs one frame, because a frame delivers the answer and Load does not.
TEST_F(ScriptedAdServiceTest, LatencyIsCountedInRealSecondsFromTheLoad) {
  struct Case {
    double latency;
    std::uint64_t frames;  // from the load (between frames) to the frame that delivers the answer
  };
  for (const Case& c : {Case{0.0, 1}, Case{0.25, 15}, Case{1.0, 60}}) {
    SCOPED_TRACE(c.latency);
    ScriptedAdService& s = InstallScripted(Mode::Fill);
    s.SetLatency(c.latency);
    clock().SetTimeScale(0.2f);  // the game's slow motion does not slow the network
    platform::AdObject& ad = MakeAd(AdFormat::Interstitial);
    AdRecorder heard(ad);
    const std::uint64_t start = platform::Time::frameCount();
    ad.Load();
    Seconds(2.0);
    ASSERT_EQ(heard.Sequence(), "Loaded");
    EXPECT_EQ(heard.heard[0].frame - start, c.frames);
    ads.clear();
  }
}

TEST_F(ScriptedAdServiceTest, AnUnreachableNetworkFailsLoadsUntilItIsBack) {
  InstallScripted(Mode::Fill);
  platform::AdObject& ad = MakeAd(AdFormat::Rewarded);
  AdRecorder heard(ad);
  // The failed load is not retried when the network returns: the later Loaded answers the second
  // Load, made on the same ad object.
  Os().SetReachability(platform::Reachability::NotReachable);
  ad.Load();
  Seconds(1.0);
  Os().SetReachability(platform::Reachability::ViaCarrier);
  ad.Load();
  Seconds(1.0);
  EXPECT_EQ(heard.Sequence(), "FailedToLoad:NetworkError Loaded");
}

// Updates are driven by hand here, so the outbox can be looked at before the hub takes it.
TEST_F(ScriptedAdServiceTest, ReleasingAnAdDropsItsPendingLoadAndHeldReward) {
  ScriptedAdService& s = InstallScripted(Mode::RewardAfterClose);
  platform::AdObject& ad = MakeAd(AdFormat::Rewarded);
  AdRecorder heard(ad);
  bool closed = false;
  ad.On().loaded.AddListener([&](const AdNotification&) { ad.Show(); });
  ad.On().closed.AddListener([&](const AdNotification&) { closed = true; });
  ad.Load();
  // Stops on the frame that hears the close, one frame before the reward is due. The bound turns a
  // missing close into a failed assertion instead of an endless loop.
  for (int i = 0; i < 300 && !closed; ++i) Frames(1);
  ASSERT_TRUE(closed);
  ads.clear();  // released while its reward is held back
  // One more frame's time is when the held reward would be queued. The ad is gone by now, so the
  // check looks at the service's outbox.
  s.Update(1.0 / 60);
  EXPECT_EQ(s.Outbox().Size(), 0u);

  platform::AdObject& pending = MakeAd(AdFormat::Interstitial);
  pending.Load();
  ads.clear();
  s.Update(1.0);
  EXPECT_EQ(s.Outbox().Size(), 0u) << "a released ad's load never reaches the network";
}

TEST_F(ScriptedAdServiceTest, ScriptCommandsInstallTheScriptedNetworkOnceAndSetTheReachability) {
  platform::LogCapture log;
  platform::HeadlessRunner runner(*engine);
  std::string error;
  // The first ads command replaces the installed service, and the later ones have to adjust that
  // same object: a second install would lose the latency of 0.25.
  const auto script = platform::Script::Parse(
      "ads nofill\nads latency 0.25\nnetwork off\nframes 1\nads close-no-reward\nnetwork on\n", "s.txt", error);
  ASSERT_TRUE(script) << error;
  EXPECT_EQ(runner.RunScript(*script, {}), 0);

  auto* scripted = dynamic_cast<ScriptedAdService*>(platform::Ads::Service());
  ASSERT_NE(scripted, nullptr);
  EXPECT_EQ(scripted->GetMode(), Mode::CloseNoReward);
  EXPECT_EQ(scripted->Latency(), 0.25) << "a mode change keeps the latency: one service throughout";
  EXPECT_EQ(scripted->Network().AppId(), ScriptedAdService::kAppId);
  EXPECT_EQ(platform::Os::NetworkReachability(), platform::Reachability::ViaLocalArea);
  EXPECT_TRUE(log.Contains("the scripted ad network replaces the installed ad service"))
      << "the fixture's simulated service was there first";

  platform::ScriptedInput::SetNetwork(false, error);
  EXPECT_EQ(platform::Os::NetworkReachability(), platform::Reachability::NotReachable);
}

// Any OS backend (the desktop's probes its interfaces) takes the script's network switch;
// a backend installed afterwards speaks for itself again.
class FixedOs : public platform::OsBackend {
 public:
  void Share(const platform::ShareContent&) override {}
  bool OpenUrl(const std::string&) override { return false; }
  // ViaCarrier is neither what the script gives for off (NotReachable) nor for on (ViaLocalArea),
  // so an answer shows whether the backend or the switch supplied it.
  platform::Reachability NetworkReachability() const override { return platform::Reachability::ViaCarrier; }
};

TEST_F(ScriptedAdServiceTest, TheNetworkCommandSwitchesAnyOsBackend) {
  platform::Os::SetBackend(std::make_unique<FixedOs>());
  platform::HeadlessRunner runner(*engine);
  std::string error;
  const auto off = platform::Script::Parse("frames 1\nnetwork off\n", "s.txt", error);
  ASSERT_TRUE(off) << error;
  EXPECT_EQ(runner.RunScript(*off, {}), 0);
  EXPECT_EQ(platform::Os::NetworkReachability(), platform::Reachability::NotReachable);
  // Switching on forces ViaLocalArea; it does not hand the question back to the backend, which
  // would answer ViaCarrier.
  const auto on = platform::Script::Parse("network on\n", "s.txt", error);
  ASSERT_TRUE(on) << error;
  EXPECT_EQ(runner.RunScript(*on, {}), 0);
  EXPECT_EQ(platform::Os::NetworkReachability(), platform::Reachability::ViaLocalArea);
  platform::Os::SetBackend(std::make_unique<FixedOs>());
  EXPECT_EQ(platform::Os::NetworkReachability(), platform::Reachability::ViaCarrier);
}

}  // namespace
