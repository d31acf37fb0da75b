/*
 * Drives the ad manager through a built scene rig and a simulated ad network, and checks what the
 * player would notice: coins, toasts, mute state, time scale and the ad requests made. A typical
 * test builds the rig, runs one frame so the opening interstitial request is out, calls the
 * manager, then steps frames until the network reaches the wanted state. Notifications arrive at
 * the start of a frame and set flags, which the manager settles later in that frame; the rig's
 * probe records the flags in between. The double reward is tested in a match scene, because the
 * match controller pays it there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "AdsGameFixture.h"
#include "ads/AdKind.h"
#include "ads/AdViewer.h"
#include "match/MatchFixture.h"
#include "platform/backends/headless/ScriptedAdService.h"
#include "platform/dump/StateDump.h"

using namespace ads_game;
using NALVEX::Gumbrawl::AdKind;
using NALVEX::Gumbrawl::AdViewer;
using platform::AdFormat;
using Mode = platform::SimulatedAdService::Mode;

namespace {

class AdManagerTest : public AdsGameFixture {
 protected:
  // Rewarded: asked for, loaded and on screen.
  void ShowRewardedUntilOnScreen(RewardType type) {
    // The rewarded ad is shown by the manager itself once it has loaded, so one call and some
    // frames are enough. A failed assertion here returns from this helper only, and the calling
    // test carries on.
    M().ShowRewardedAd(type);
    ASSERT_TRUE(RunUntil([this] { return OnScreen(AdFormat::Rewarded); }));
  }
  // The pointer is tested first, so polling before any interstitial object exists reads as not
  // loaded.
  bool InterstitialLoaded() { return M().Interstitial() && M().Interstitial()->IsLoaded(); }
  // Flattens the requests to strings such as "Rewarded scene/rewarded", so one comparison checks
  // format, unit and order together.
  std::vector<std::string> RequestLog() {
    std::vector<std::string> out;
    for (const AdManager::Request& r : M().Requests())
      out.push_back(std::string(platform::AdFormatName(r.kind)) + " " + r.unitId);
    return out;
  }
};

// Checks both settings of the test-ads switch. The unit fields are compared before any frame runs,
// so they must already be final when the rig is built.
TEST_F(AdManagerTest, CreationTakesTheTestUnitsOnlyWhenAskedAndRequestsReadOnlyTheAndroidOnes) {
  struct Case {
    bool useTestAds;
    std::string interstitial, iosInterstitial, rewarded, iosRewarded;
  };
  const Case cases[] = {
      {false, AdRig::kInterstitialUnit, AdRig::kIosInterstitialUnit, AdRig::kRewardedUnit, AdRig::kIosRewardedUnit},
      {true, "ca-app-pub-3940256099942544/1033173712", "ca-app-pub-3940256099942544/4411468910",
       "ca-app-pub-3940256099942544/5224354917", "ca-app-pub-3940256099942544/1712485313"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.useTestAds ? "test ads" : "scene units");
    // The switch goes in through the callback rather than after the build, since by the time
    // BuildRig returns the units have been chosen.
    BuildRig(Mode::Fill, [&](AdManager& m) { m.useTestAds = c.useTestAds; });
    EXPECT_EQ(AdManager::instance.Get(), &M());
    EXPECT_EQ(M().Android_Interstitial, c.interstitial);
    EXPECT_EQ(M().iOS_Interstitial, c.iosInterstitial);
    EXPECT_EQ(M().Android_Rewarded, c.rewarded);
    EXPECT_EQ(M().iOS_Rewarded, c.iosRewarded);
    EXPECT_TRUE(M().Requests().empty()) << "the first interstitial is asked for on the first frame";
    EXPECT_FALSE(M().isClosed || M().isRewarded || M().isInterstitial || M().isInterstitialRequested ||
                 M().isRewardedAdLoading);

    Frames(1);
    M().ShowRewardedAd(RewardType::WatchVideoEarnCoins);
    // The iOS fields hold different strings from the Android ones, so an exact match on the log
    // also proves which pair was read. The interstitial comes first because the frame above ran
    // before the rewarded call.
    EXPECT_EQ(RequestLog(), (std::vector<std::string>{"Interstitial " + c.interstitial, "Rewarded " + c.rewarded}));
    EXPECT_FALSE(M().isInterstitialRequested) << "the first frame's request does not block ShowInterstitial";
  }
}

// Follows one interstitial from load to close, and checks that its replacement is requested
// without anyone asking for it.
TEST_F(AdManagerTest, InterstitialIsKeptLoadedAndItsCloseResetsTheTimeScale) {
  BuildRig();
  ASSERT_TRUE(RunUntil([this] { return InterstitialLoaded(); }));
  platform::Time::SetTimeScale(0.2f);  // slow motion when the button is pressed

  M().ShowInterstitial();
  EXPECT_TRUE(Paused());
  EXPECT_FALSE(M().isInterstitialRequested);
  ASSERT_TRUE(RunUntil([this] { return sim->Screen().closeAvailable; }));
  // The id is taken before the close, because the close replaces the ad object and Interstitial()
  // then returns the new one.
  const platform::AdId shown = M().Interstitial()->Id();
  ASSERT_TRUE(sim->CloseAd());
  Frames(1);

  // The probe's last entry is the state between delivery and settling in the frame just run, while
  // the manager's own fields show the state after it. Both views are needed, as the flags rise and
  // fall within a single frame.
  ASSERT_FALSE(rig.probe->frames.empty());
  const FlagProbe::Seen& before = rig.probe->frames.back();
  EXPECT_TRUE(before.isClosed && before.isInterstitial) << "the close only sets flags";
  EXPECT_FALSE(M().isClosed || M().isInterstitial) << "the same frame's step settles them";
  // The scale was 0.2 before the show, so reading 1 here means the close set it to normal speed
  // and did not restore the earlier value.
  EXPECT_EQ(platform::Time::timeScale(), 1.f);
  EXPECT_FALSE(Paused());
  EXPECT_TRUE(Toasts().empty());
  EXPECT_NE(M().Interstitial()->Id(), shown) << "the next one is asked for at the close";
  // One request from the first frame and one from the close.
  EXPECT_EQ(RequestLog().size(), 2u);
  EXPECT_TRUE(RunUntil([this] { return InterstitialLoaded(); }));
}

// Walks the request count through 1, 2, 2, 3, 3: a call with nothing loaded starts a load, and
// further calls are ignored until that load is answered, whether it fails or fills.
TEST_F(AdManagerTest, ShowInterstitialBeforeALoadStartsOneLoadAndShowsNothing) {
  BuildRig(Mode::NoFill);
  // Twelve frames are 0.2 seconds of game time. The count is still one afterwards, so a failed
  // load is not retried on its own.
  Frames(12);  // the first frame's load has failed
  ASSERT_EQ(M().Requests().size(), 1u);
  EXPECT_FALSE(InterstitialLoaded());

  M().ShowInterstitial();
  EXPECT_TRUE(M().isInterstitialRequested);
  EXPECT_FALSE(Paused()) << "nothing is shown this time";
  M().ShowInterstitial();
  EXPECT_EQ(M().Requests().size(), 2u) << "a load started here blocks another";

  ASSERT_TRUE(RunUntil([this] { return !M().isInterstitialRequested; })) << "a failed load lifts the block";
  M().ShowInterstitial();
  EXPECT_EQ(M().Requests().size(), 3u);

  // The mode changes while the third load is still under way, and that load then fills, so the
  // network's answer depends on the mode when it answers. The call below is still blocked and
  // leaves the count at 3.
  sim->SetMode(Mode::Fill);
  M().ShowInterstitial();
  EXPECT_EQ(M().Requests().size(), 3u);
  ASSERT_TRUE(RunUntil([this] { return !M().isInterstitialRequested; }));
  EXPECT_TRUE(InterstitialLoaded());
  M().ShowInterstitial();  // a later call shows the one that loaded
  EXPECT_TRUE(Paused());
  EXPECT_TRUE(RunUntil([this] { return OnScreen(AdFormat::Interstitial); }));
  // Showing a loaded interstitial requests nothing; the replacement waits for the close.
  EXPECT_EQ(M().Requests().size(), 3u);
}

// Starts from 250 coins and a 0.5 time scale, so that a payment which overwrote the balance, or a
// close which reset the scale, would show up: the expected results are 250 + 1000 = 1250 and an
// unchanged 0.5.
TEST_F(AdManagerTest, RewardWaitsForTheCloseAndIsPaidOnceWithoutTouchingTheTimeScale) {
  BuildRig();
  engine->GetSettings().SetInt("Coins", 250);
  Frames(1);
  platform::Time::SetTimeScale(0.5f);

  M().ShowRewardedAd(RewardType::WatchVideoEarnCoins);
  EXPECT_TRUE(M().isRewardedAdLoading);
  EXPECT_TRUE(rig.loading->ActiveSelf());
  EXPECT_TRUE(Paused());
  ASSERT_TRUE(RunUntil([this] { return OnScreen(AdFormat::Rewarded); }));
  EXPECT_FALSE(M().isRewardedAdLoading);
  EXPECT_FALSE(rig.loading->ActiveSelf());
  EXPECT_TRUE(Paused()) << "muted while on screen";

  ASSERT_TRUE(RunUntilCountdownEnds());
  // Half a second of held frames after the countdown. The reward notification is waiting but
  // cannot be delivered while the game is held, so neither the flag nor the balance moves.
  Frames(30);  // the reward is earned; the game is held under the advertisement until its close
  EXPECT_TRUE(engine->FrameHeld());
  EXPECT_FALSE(M().isRewarded);
  EXPECT_EQ(Coins(), 250);
  EXPECT_TRUE(Toasts().empty());

  ASSERT_TRUE(sim->CloseAd());
  Frames(1);
  EXPECT_EQ(Coins(), 1250);
  EXPECT_EQ(Toasts(), (std::vector<std::string>{"1000 coins has been added to your account."}));
  EXPECT_FALSE(M().isRewarded || M().isClosed);
  EXPECT_FALSE(Paused());
  EXPECT_EQ(platform::Time::timeScale(), 0.5f) << "a rewarded close leaves the time scale alone";

  Frames(60);
  // A close of the other format would pay again if the reward flag or the pending reward had
  // survived the first settlement.
  M().ShowInterstitial();  // another close settles nothing more
  ASSERT_TRUE(RunUntil([this] { return sim->Screen().closeAvailable; }));
  sim->CloseAd();
  Frames(2);
  EXPECT_EQ(Coins(), 1250);
}

// The reward type is written on every call, even one that starts no load. Only the coin reward is
// paid here, and the first call's double reward is dropped.
TEST_F(AdManagerTest, ASecondRequestWhileOneLoadsStartsNothingButReplacesTheReward) {
  BuildRig();
  Frames(1);
  M().ShowRewardedAd(RewardType::DoubleRewards);
  M().ShowRewardedAd(RewardType::WatchVideoEarnCoins);
  EXPECT_EQ(M().rewardType, RewardType::WatchVideoEarnCoins);
  EXPECT_EQ(RequestLog(), (std::vector<std::string>{"Interstitial scene/interstitial", "Rewarded scene/rewarded"}));

  ASSERT_TRUE(RunUntil([this] { return OnScreen(AdFormat::Rewarded); }));
  ASSERT_TRUE(RunUntilCountdownEnds());
  sim->CloseAd();
  Frames(1);
  EXPECT_EQ(Coins(), 1000) << "the advertisement already loading pays the second call's reward";
}

// The reward type is recorded even when the network check stops the call. The single request
// counted is the first frame's interstitial, and no rewarded ad object is created.
TEST_F(AdManagerTest, NoNetworkRecordsTheRewardAndStartsNothing) {
  BuildRig();
  Frames(1);
  AdWorld::SetNetwork(false);
  M().ShowRewardedAd(RewardType::DoubleRewards);
  EXPECT_EQ(M().rewardType, RewardType::DoubleRewards);
  EXPECT_FALSE(M().isRewardedAdLoading);
  EXPECT_FALSE(Paused());
  EXPECT_FALSE(rig.loading->ActiveSelf());
  EXPECT_EQ(M().Requests().size(), 1u);
  EXPECT_EQ(M().RewardedAd(), nullptr);
}

TEST_F(AdManagerTest, ViewerCallsUpItsKindAndABannerDoesNothing) {
  struct Case {
    // Held as an integer so that the table can include 3 and -1, which lie outside the three kinds
    // and must be ignored.
    int code;
    std::vector<std::string> requestsAfterClick;  // after the first frame's interstitial
    bool paused;
  };
  const Case cases[] = {
      {0, {}, false},                                      // banner
      {1, {"Interstitial scene/interstitial"}, false},      // nothing loaded yet: one load
      {2, {"Rewarded scene/rewarded"}, true},               // with the viewer's reward
      {3, {}, false},
      {-1, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    BuildRig(Mode::Fill);
    AdViewer& viewer = scene->CreateObject("Button").AddComponent<AdViewer>();
    viewer.adType = static_cast<AdKind>(c.code);
    viewer.rewardType = RewardType::DoubleRewards;
    Frames(1);
    // The first frame has already logged an interstitial. Counting it here and erasing that many
    // entries below leaves only what the click caused.
    const std::size_t before = M().Requests().size();
    EXPECT_TRUE(viewer.SendCall("ViewAd")) << "bound to the button by name";
    std::vector<std::string> after = RequestLog();
    after.erase(after.begin(), after.begin() + static_cast<std::ptrdiff_t>(before));
    EXPECT_EQ(after, c.requestsAfterClick);
    EXPECT_EQ(Paused(), c.paused);
    // Only the rewarded kind hands the viewer's reward to the manager; after the other codes the
    // manager still has the coin reward, although the viewer holds DoubleRewards.
    EXPECT_EQ(M().rewardType, c.code == 2 ? RewardType::DoubleRewards : RewardType::WatchVideoEarnCoins);
  }
}

// Every way an advertisement can end puts the game's sound back to the player's switch:
// audible with it on, still muted with it off.
TEST_F(AdManagerTest, SoundGoesBackToThePlayersSettingAfterEveryEnding) {
  // One way an advertisement can end, with the network mode that produces it. The action returns
  // void because the fatal assertions inside it require that; a failed one leaves the action, not
  // the test.
  struct Ending {
    const char* name;
    Mode mode;
    std::function<void()> play;  // from asking until the ending has been settled
  };
  const Ending endings[] = {
      {"interstitial closed", Mode::Fill,
       [this] {
         ASSERT_TRUE(RunUntil([this] { return InterstitialLoaded(); }));
         M().ShowInterstitial();
         ASSERT_TRUE(RunUntil([this] { return sim->Screen().closeAvailable; }));
         EXPECT_TRUE(Paused());
         sim->CloseAd();
         Frames(1);
       }},
      {"interstitial failed to show", Mode::ShowFails,
       [this] {
         // In this mode loads still succeed and only the show fails, so the wait for a loaded
         // interstitial ends normally. The sound stays paused until the next frame delivers the
         // failure.
         ASSERT_TRUE(RunUntil([this] { return InterstitialLoaded(); }));
         M().ShowInterstitial();
         EXPECT_TRUE(Paused());
         Frames(1);
       }},
      {"rewarded closed with its reward", Mode::Fill,
       [this] {
         ShowRewardedUntilOnScreen(RewardType::WatchVideoEarnCoins);
         EXPECT_TRUE(Paused());
         ASSERT_TRUE(RunUntilCountdownEnds());
         sim->CloseAd();
         Frames(1);
         EXPECT_EQ(Coins(), 1000);
       }},
      {"rewarded closed early, no reward", Mode::Fill,
       [this] {
         ShowRewardedUntilOnScreen(RewardType::WatchVideoEarnCoins);
         // Ten frames are a sixth of a second, so the close comes before the reward is earned.
         Frames(10);
         sim->CloseAd();
         Frames(1);
         EXPECT_EQ(Coins(), 0);
       }},
      {"rewarded failed to load", Mode::NoFill,
       [this] {
         M().ShowRewardedAd(RewardType::WatchVideoEarnCoins);
         EXPECT_TRUE(Paused());
         ASSERT_TRUE(RunUntil([this] { return !M().isRewardedAdLoading; }));
         EXPECT_FALSE(rig.loading->ActiveSelf());
       }},
      {"rewarded failed to show", Mode::ShowFails,
       [this] {
         M().ShowRewardedAd(RewardType::WatchVideoEarnCoins);
         // The loading flag also drops when the load succeeds, so this wait ends in the frame that
         // loaded and showed the ad, with the failure still queued.
         ASSERT_TRUE(RunUntil([this] { return !M().isRewardedAdLoading; }));
         EXPECT_TRUE(Paused()) << "shown at once on load; the failure comes a frame later";
         Frames(1);
         EXPECT_EQ(Coins(), 0);
       }},
  };
  struct Switch {
    std::optional<int> stored;
    bool muted;
  };
  // An absent setting counts as on, and otherwise only 1 does: the stored 2 is expected to be
  // muted, which a plain non-zero test would get wrong.
  const Switch switches[] = {{std::nullopt, false}, {1, false}, {0, true}, {2, true}};
  // Six endings times four settings give 24 runs. The audible rows catch an ending that forgets to
  // lift the pause, and the muted rows catch one that lifts it regardless of the setting.
  for (const Ending& ending : endings) {
    for (const Switch& sw : switches) {
      SCOPED_TRACE(std::string(ending.name) + ", stored Sound " + (sw.stored ? std::to_string(*sw.stored) : "absent"));
      BuildRig(ending.mode);
      // The endings compare exact totals of 0 or 1000, so each run starts from an empty balance.
      engine->GetSettings().SetInt("Coins", 0);
      if (sw.stored) StoreSound(*sw.stored);
      platform::AudioSystem::SetPaused(sw.muted);  // as the sound manager applied it
      Frames(1);
      ending.play();
      EXPECT_EQ(Paused(), sw.muted);
      Frames(5);
      EXPECT_EQ(Paused(), sw.muted) << "nothing lifts or sets it later";
    }
  }
}

// The service reports the reward one frame after the close, once the close was settled: it
// is paid in that frame, once, as the reward the advertisement was shown for.
TEST_F(AdManagerTest, ARewardReportedAfterItsCloseIsPaidOnceInTheNextFrameAsItsOwnReward) {
  auto owned = std::make_unique<platform::ScriptedAdService>(platform::ScriptedAdService::Mode::RewardAfterClose,
                                                             0.5, 1.0);
  owned->Initialize("test-app");
  // The reference is taken before ownership moves to the installed service, and is good only while
  // that service stays installed. Installing comes before the scene is loaded and the rig built,
  // so the manager's first request already reaches this service.
  platform::ScriptedAdService& service = *owned;
  platform::Ads::Install(std::move(owned));
  scene = &engine->LoadScene("Ads", [](platform::Scene&) {});
  rig.Build(*scene);
  Frames(1);

  M().ShowRewardedAd(RewardType::WatchVideoEarnCoins);
  ASSERT_TRUE(RunUntil([&] { return service.Network().Screen().showing; }));
  // Stops on the exact frame that delivered the close. The late reward is due in the very next
  // frame, so running even one more here would miss the gap this test is about.
  ASSERT_TRUE(RunUntil([&] { return !rig.probe->frames.empty() && rig.probe->frames.back().isClosed; }));
  EXPECT_FALSE(rig.probe->frames.back().isRewarded) << "the close comes alone";
  EXPECT_EQ(Coins(), 0);
  EXPECT_FALSE(Paused()) << "the close without reward gives the sound back";

  // Between the close and the late reward the player asks for another reward, offline.
  AdWorld::SetNetwork(false);
  // An offline call starts no ad but still overwrites the manager's reward type. The payment below
  // is right only if the shown advertisement's own reward is kept apart from that field.
  M().ShowRewardedAd(RewardType::DoubleRewards);
  AdWorld::SetNetwork(true);

  Frames(1);
  EXPECT_EQ(Coins(), 1000) << "paid as the coin video it was";
  EXPECT_EQ(Toasts(), (std::vector<std::string>{"1000 coins has been added to your account."}));
  EXPECT_FALSE(M().isRewarded);

  // The next close, an interstitial's, has nothing left to pay.
  ASSERT_TRUE(RunUntil([this] { return InterstitialLoaded(); }));
  M().ShowInterstitial();
  // No close is requested here; the scripted service ends the interstitial itself, and the probe
  // shows the frame in which that was heard.
  ASSERT_TRUE(RunUntil([&] { return !rig.probe->frames.empty() && rig.probe->frames.back().isInterstitial; }));
  Frames(2);
  EXPECT_EQ(Coins(), 1000);
  EXPECT_EQ(Toasts().size(), 1u);
}

// The game scene's match controller pays the doubled reward; the ad manager pays nothing itself.
class AdDoubleRewardsTest : public match_test::MatchFixture {
 protected:
  void SetUp() override {
    MatchFixture::SetUp();
    world = std::make_unique<AdWorld>();
  }
  // The ad world is created after the match fixture is set up and released after it is torn down,
  // so it is still there while the match scene goes away.
  void TearDown() override {
    MatchFixture::TearDown();
    world.reset();
  }
  std::unique_ptr<AdWorld> world;
};

// The board shows 500 earned and the balance is 1200. The claim adds another 500, giving 1700
// coins and a board of 1000.
TEST_F(AdDoubleRewardsTest, AWatchedDoubleRewardsAdvertisementClaimsTheMatchControllersReward) {
  platform::SimulatedAdService& sim = AdWorld::InstallSimulated(Mode::Fill);
  engine->GetSettings().SetInt("Coins", 1200);
  Build({{1}});
  AdRig rig;
  rig.Build(*scene, {}, /*withWallet=*/false);
  earnedText->SetText("500");  // the board of a won wave
  Frames(1);

  rig.manager->ShowRewardedAd(RewardType::DoubleRewards);
  // Waits until the countdown has run out, so that the close carries a reward. The cap of 600
  // frames, ten seconds, keeps a missing ad from hanging the test; the close below then fails it.
  for (int i = 0; i < 600 && !(sim.Screen().showing && sim.Screen().secondsLeft <= 0.0); ++i) Frames(1);
  ASSERT_TRUE(sim.CloseAd());
  Frames(1);
  EXPECT_EQ(engine->GetSettings().GetInt("Coins", 0), 1700);
  EXPECT_EQ(earnedText->GetText(), "1000");
  EXPECT_EQ(AdRig::Toasts(*scene), (std::vector<std::string>{"Extra rewards has been added to your account."}));
  // The balance was already 1700 in the frame of the close. Six more seconds check that the
  // animations only display the claim and do not pay it a second time.
  Frames(6 * 60);  // the claim's count-up and coin flights run out
  EXPECT_EQ(engine->GetSettings().GetInt("Coins", 0), 1700);
  EXPECT_EQ(earnedText->GetText(), "1000");
}

// The dump is built right after the call with no frame in between, so the rewarded load is still
// pending: the loading panel is up and the audio is paused.
TEST_F(AdManagerTest, StateDumpShowsTheFlagsAndRequestsWhileTheManagerLives) {
  BuildRig();
  Frames(1);
  M().ShowRewardedAd(RewardType::DoubleRewards);
  const platform::StateDump::Json ads = platform::StateDump::Build(*engine)["ads"];
  const platform::StateDump::Json expected = {
      {"isClosed", false},
      {"isRewarded", false},
      {"isInterstitial", false},
      {"isInterstitialRequested", false},
      {"isRewardedAdLoading", true},
      {"loadingShown", true},
      {"rewardType", "DoubleRewards"},
      {"requests",
       {{{"kind", "Interstitial"}, {"unitId", "scene/interstitial"}}, {{"kind", "Rewarded"}, {"unitId", "scene/rewarded"}}}},
      {"audioPaused", true},
  };
  // Compares the whole section, so a key that is added, removed or renamed in the dump fails this
  // test as well.
  EXPECT_EQ(ads, expected) << ads.dump(2);

  scene->Destroy(M().Object());
  Frames(1);
  const auto names = platform::StateDump::SectionNames();
  // The section belongs to a living manager: once its object is destroyed and a frame has run, the
  // name must be gone from the list altogether, not left with empty contents.
  EXPECT_EQ(std::count(names.begin(), names.end(), "ads"), 0);
}

}  // namespace
