/*
 * Checks the simulated ad service by comparing the exact order of notifications an ad hears with
 * an expected string. Two tables drive most of it: one crosses modes with formats on the normal
 * load, show and close path, the other covers requests made at the wrong moment. The remaining
 * tests pin timing to single frames. While an ad is on screen the game is held, so Opened,
 * RewardEarned and Closed are heard together in the first frame after it closes, and tests must
 * run that frame before comparing.
 */
#include <functional>
#include <string>
#include <vector>

#include "AdsFixture.h"

using namespace platform;

namespace {

using Mode = SimulatedAdService::Mode;

class SimulatedAdServiceTest : public AdsFixture {};

// One load, one show, a wait, one close attempt, per mode and format. Default timings:
// loads answer after 0.5 s, interstitials count down 5 s, rewarded ads 15 s.
struct SequenceCase {
  const char* mode;  // as a script names it
  AdFormat format;
  double watchSeconds;  // between Show and CloseAd
  bool closeAccepted;
  const char* heard;
};

// At 60 frames a second, 4.9 s is 294 of the 300 countdown frames, so the interstitial refuses to
// close. 14.9 s is 894 of 900: the rewarded ad closes but has not paid. In the failing modes no ad
// reaches the screen, so there is nothing to close and CloseAd returns false.
const SequenceCase kSequences[] = {
    {"fill", AdFormat::Interstitial, 5.0, true, "Loaded Opened Closed"},
    // Its close is not there yet, and the game stays held under it: nothing after the load arrives.
    {"fill", AdFormat::Interstitial, 4.9, false, "Loaded"},
    {"fill", AdFormat::Rewarded, 15.0, true, "Loaded Opened RewardEarned Closed"},
    {"fill", AdFormat::Rewarded, 14.9, true, "Loaded Opened Closed"},  // closed early: no reward
    {"nofill", AdFormat::Interstitial, 5.0, false, "FailedToLoad:NoFill FailedToShow:NotLoaded"},
    {"nofill", AdFormat::Rewarded, 15.0, false, "FailedToLoad:NoFill FailedToShow:NotLoaded"},
    {"offline", AdFormat::Rewarded, 15.0, false, "FailedToLoad:NetworkError FailedToShow:NotLoaded"},
    {"showfail", AdFormat::Interstitial, 5.0, false, "Loaded FailedToShow:ShowFailed"},
    {"showfail", AdFormat::Rewarded, 15.0, false, "Loaded FailedToShow:ShowFailed"},
};

TEST_F(SimulatedAdServiceTest, LoadShowCloseSequencesPerMode) {
  for (const SequenceCase& c : kSequences) {
    SCOPED_TRACE(std::string(c.mode) + " " + AdFormatName(c.format) + " watched " +
                 std::to_string(c.watchSeconds));
    const auto mode = SimulatedAdService::ParseMode(c.mode);
    ASSERT_TRUE(mode.has_value());
    // A new service per row, so neither the mode nor an ad left on screen by the 4.9 s row carries
    // over.
    Install({.mode = *mode});
    AdObject& ad = MakeAd(c.format);
    AdRecorder heard(ad);

    ad.Load();
    // Exactly the default load delay, 30 frames, so the answer has been delivered before Show is
    // called.
    Seconds(0.5);
    ad.Show();
    Seconds(c.watchSeconds);
    EXPECT_EQ(sim->CloseAd(), c.closeAccepted);
    Seconds(30.0);  // whatever was still to come has come
    EXPECT_EQ(heard.Sequence(), c.heard);
    EXPECT_FALSE(ad.IsLoaded()) << "a shown or failed ad is used up";
    // Destroys the ad while its recorder still exists, because the ad's listeners point into the
    // recorder.
    ads.clear();
  }
  EXPECT_FALSE(SimulatedAdService::ParseMode("Fill").has_value()) << "script names are lower case";
  EXPECT_FALSE(SimulatedAdService::ParseMode("").has_value());
}

TEST_F(SimulatedAdServiceTest, AnswersArriveInTheFrameTheirDelayEnds) {
  AdObject& ad = MakeAd(AdFormat::Interstitial);
  AdRecorder heard(ad);
  ad.Load();
  // 29 frames are about 0.483 s, one frame short of the 0.5 s delay.
  Frames(29);
  EXPECT_TRUE(heard.heard.empty());
  EXPECT_FALSE(ad.IsLoaded());
  Frames(1);
  ASSERT_EQ(heard.Sequence(), "Loaded");
  // SetUp builds a new engine and runs no frames, so the frame count equals the frames stepped
  // here.
  EXPECT_EQ(heard.heard[0].frame, 30u) << "0.5 s of 1/60 s frames";
  EXPECT_TRUE(ad.IsLoaded());
}

TEST_F(SimulatedAdServiceTest, InterstitialCountdownGatesItsClose) {
  AdObject& ad = MakeAd(AdFormat::Interstitial);
  ad.Load();
  Seconds(0.5);
  EXPECT_FALSE(sim->Screen().showing);
  ad.Show();

  SimulatedAdScreen screen = sim->Screen();
  EXPECT_TRUE(screen.showing);
  EXPECT_EQ(screen.ad, ad.Id());
  EXPECT_EQ(screen.unitId, kUnit);
  // No frame has run since Show, so the full countdown is still left.
  EXPECT_NEAR(screen.secondsLeft, 5.0, 1e-9);
  // 299 of 300 frames leave one step of 1/60 s. The tolerance below is wider than before because
  // many small steps have been added up.
  Frames(299);
  screen = sim->Screen();
  EXPECT_NEAR(screen.secondsLeft, 1.0 / 60.0, 1e-5);
  EXPECT_FALSE(screen.closeAvailable);
  EXPECT_FALSE(sim->CloseAd());
  Frames(1);
  screen = sim->Screen();
  EXPECT_EQ(screen.secondsLeft, 0.0);
  EXPECT_TRUE(screen.closeAvailable);
  EXPECT_FALSE(screen.rewardEarned) << "interstitials pay nothing";
  EXPECT_TRUE(sim->CloseAd());
  EXPECT_FALSE(sim->Screen().showing);
  EXPECT_FALSE(sim->CloseAd()) << "nothing left to close";
}

TEST_F(SimulatedAdServiceTest, RewardedAdPaysOnlyWhenWatchedToTheEnd) {
  Install({.rewardedSeconds = 2.0, .rewardType = "gems", .rewardAmount = 3.0});
  AdObject& early = MakeAd(AdFormat::Rewarded);
  AdRecorder earlyHeard(early);
  early.Load();
  Seconds(0.5);
  early.Show();
  Frames(1);
  EXPECT_TRUE(sim->Screen().closeAvailable) << "a rewarded ad can be left at once";
  // With the frame above this makes 119 of the 120 frames, about 1.983 s.
  Frames(118);  // one frame short of the 2 s
  EXPECT_FALSE(sim->Screen().rewardEarned);
  EXPECT_TRUE(sim->CloseAd());
  // Far longer than the 2 s countdown, so a reward still pending after the early close would show
  // up here.
  Seconds(5.0);
  EXPECT_EQ(earlyHeard.Sequence(), "Loaded Opened Closed");

  AdObject& watched = MakeAd(AdFormat::Rewarded);
  AdRecorder watchedHeard(watched);
  watched.Load();
  Seconds(0.5);
  watched.Show();
  // The 2 s and 1 s that follow step 180 frames, but the game is held and the count stands still.
  // The frame after the close is therefore the next one counted.
  const std::uint64_t shownAfterFrame = Time::frameCount();
  Seconds(2.0);
  EXPECT_TRUE(sim->Screen().rewardEarned);
  EXPECT_TRUE(sim->Screen().showing) << "the player closes it after the reward";
  Seconds(1.0);
  EXPECT_TRUE(sim->CloseAd());
  Frames(1);
  ASSERT_EQ(watchedHeard.Sequence(), "Loaded Opened RewardEarned Closed");
  // Entry 2 is the reward: Loaded is 0 and Opened is 1.
  const AdNotification& reward = watchedHeard.heard[2].notification;
  EXPECT_EQ(reward.reward.type, "gems");
  EXPECT_EQ(reward.reward.amount, 3.0);
  EXPECT_EQ(watchedHeard.heard[2].frame, shownAfterFrame + 1)
      << "earned 2 s in, heard in the first frame after the close (the game was held meanwhile)";
}

TEST_F(SimulatedAdServiceTest, AutoCloseEndsAnAdWithItsCountdown) {
  Install({.interstitialSeconds = 1.0, .rewardedSeconds = 1.0, .autoClose = true});
  for (AdFormat format : {AdFormat::Interstitial, AdFormat::Rewarded}) {
    SCOPED_TRACE(AdFormatName(format));
    AdObject& ad = MakeAd(format);
    AdRecorder heard(ad);
    ad.Load();
    Seconds(0.5);
    ad.Show();
    // The 60 frames end the countdown and the ad closes itself, yet its notifications need the one
    // further frame below.
    Seconds(1.0);
    EXPECT_FALSE(sim->Screen().showing);
    Frames(1);
    EXPECT_EQ(heard.Sequence(),
              format == AdFormat::Rewarded ? "Loaded Opened RewardEarned Closed" : "Loaded Opened Closed");
  }
}

// Opens the protected fixture helpers to the step lambdas of the table. They receive the fixture
// as a plain OddSequenceTest reference, through which the test body's derived class may not reach
// protected members.
class OddSequenceTest : public SimulatedAdServiceTest {
 public:
  using SimulatedAdServiceTest::Frames;
  using SimulatedAdServiceTest::Seconds;
  SimulatedAdService& Sim() { return *sim; }
  // Watches the interstitial on screen to its end, closes it and runs the frame after.
  void WatchAndClose() {
    // Matches the default interstitial countdown, so a row that uses this helper must keep that
    // timing and have an ad on screen.
    Seconds(5.0);
    EXPECT_TRUE(sim->CloseAd());
    Frames(1);
  }
};

// Sequences off the main path: each row drives two interstitials, `a` (of unit `unitA`) and
// `b`, and lists what `a` hears.
struct OddCase {
  // Shown in the trace when a row fails.
  const char* name;
  const char* unitA;
  std::function<void(OddSequenceTest&, AdObject& a, AdObject& b)> steps;
  const char* heardByA;
};

TEST_F(OddSequenceTest, RefusalsAndReplacementsAnswerAsANetworkWould) {
  const OddCase cases[] = {
      {"show before any load", kUnit,
       [](auto& t, AdObject& a, AdObject&) {
         a.Show();
         t.Frames(1);
       },
       "FailedToShow:NotLoaded"},
      {"show while the load is under way", kUnit,
       [](auto& t, AdObject& a, AdObject&) {
         a.Load();
         // The refusal is posted at once and so is heard before the load's answer. It does not
         // cancel the load, which still ends in Loaded.
         a.Show();
         t.Seconds(1.0);
       },
       "FailedToShow:NotLoaded Loaded"},
      {"second show of one loaded ad", kUnit,
       [](auto& t, AdObject& a, AdObject&) {
         a.Load();
         t.Seconds(0.5);
         a.Show();
         // The first show already used up the loaded ad, so this one is refused as not loaded. Its
         // answer falls between Opened and Closed.
         a.Show();
         t.WatchAndClose();
       },
       "Loaded Opened FailedToShow:NotLoaded Closed"},
      {"show while another ad is on screen keeps this one loaded", kUnit,
       [](auto& t, AdObject& a, AdObject& b) {
         a.Load();
         b.Load();
         t.Seconds(0.5);
         b.Show();
         // `b` holds the screen, so `a` is refused but not used up. The recorder listens to `a`
         // alone, which is why the opening and closing of `b` are missing from the expected text.
         a.Show();
         t.WatchAndClose();
         EXPECT_TRUE(a.IsLoaded());
       },
       "Loaded FailedToShow:AlreadyShowing"},
      {"load while on screen", kUnit,
       [](auto& t, AdObject& a, AdObject&) {
         a.Load();
         t.Seconds(0.5);
         a.Show();
         // Only this request fails; the ad on screen runs on and closes normally.
         a.Load();
         t.WatchAndClose();
       },
       "Loaded Opened FailedToLoad:InvalidRequest Closed"},
      {"a second load replaces the first answer", kUnit,
       [](auto& t, AdObject& a, AdObject&) {
         a.Load();
         t.Seconds(0.25);
         a.Load();
         // Ends 0.75 s after the first load and 0.5 s after the second, so both delays are over
         // and a first answer that had survived would appear as a second Loaded.
         t.Seconds(0.5);
       },
       "Loaded"},
      {"a mode change reaches a load under way", kUnit,
       [](auto& t, AdObject& a, AdObject&) {
         a.Load();
         t.Seconds(0.25);
         // Set halfway through the 0.5 s delay: the result follows the mode at the time of the
         // answer, not at the time of the request.
         t.Sim().SetMode(Mode::NoFill);
         t.Seconds(0.5);
       },
       "FailedToLoad:NoFill"},
      {"an ad loads again after it was shown", kUnit,
       [](auto& t, AdObject& a, AdObject&) {
         a.Load();
         t.Seconds(0.5);
         a.Show();
         t.Seconds(5.0);
         t.Sim().CloseAd();
         // Requested before any frame has delivered Closed: the service accepts a new load as soon
         // as the ad is off the screen.
         a.Load();
         t.Seconds(0.5);
         EXPECT_TRUE(a.IsLoaded());
       },
       "Loaded Opened Closed Loaded"},
      {"empty unit id", "",
       [](auto& t, AdObject& a, AdObject&) {
         a.Load();
         // One frame is enough because an empty unit id is refused without the load delay.
         t.Frames(1);
       },
       "FailedToLoad:InvalidRequest"},
  };
  for (const OddCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Undoes what the row before changed, such as the switch to NoFill.
    Install({});
    AdObject& a = MakeAd(AdFormat::Interstitial, c.unitA);
    AdObject& b = MakeAd(AdFormat::Interstitial);
    AdRecorder heard(a);
    c.steps(*this, a, b);
    EXPECT_EQ(heard.Sequence(), c.heardByA);
    ads.clear();
  }
}

TEST_F(SimulatedAdServiceTest, LoadsFailUntilTheServiceIsInitialised) {
  auto owned = std::make_unique<SimulatedAdService>();
  SimulatedAdService& fresh = *owned;
  // Replaces the service from SetUp, which was already initialised. From here the test works
  // through `fresh`, since `sim` is not updated.
  Ads::Install(std::move(owned));
  AdObject& ad = MakeAd(AdFormat::Rewarded);
  AdRecorder heard(ad);
  {
    LogCapture logs;
    // An empty app id is rejected and leaves the service uninitialised, so the load below fails.
    EXPECT_FALSE(fresh.Initialize(""));
    EXPECT_TRUE(logs.Contains("needs an app id"));
  }
  ad.Load();
  Frames(1);
  EXPECT_TRUE(fresh.Initialize("app~1"));
  EXPECT_EQ(fresh.AppId(), "app~1");
  // The same ad object can load after its earlier failure; this time the answer takes the usual
  // 0.5 s.
  ad.Load();
  Seconds(0.5);
  EXPECT_EQ(heard.Sequence(), "FailedToLoad:NotInitialized Loaded");
}

}  // namespace
