#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "AdsFixture.h"
#include "platform/ads/AdNotificationQueue.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

using namespace platform;

namespace {

class AdsHandoffTest : public AdsFixture {};

// Notes, in its OnUpdate, how many notifications its recorder had heard by then.
class UpdateProbe : public Component {
 public:
  const AdRecorder* recorder = nullptr;
  std::vector<std::size_t> heardAtUpdate;

 protected:
  void OnUpdate() override { heardAtUpdate.push_back(recorder->heard.size()); }
};

TEST_F(AdsHandoffTest, NotificationsAreDeliveredOnlyInTheFrameStepBeforeUpdates) {
  Install({.loadSeconds = 0.0});
  AdObject& ad = MakeAd(AdFormat::Interstitial);
  AdRecorder heard(ad);
  UpdateProbe& probe = scene->CreateObject("Probe").AddComponent<UpdateProbe>();
  probe.recorder = &heard;
  Frames(1);

  ad.Load();  // between frames; even an instant answer waits for the next frame's step
  EXPECT_TRUE(heard.heard.empty());
  Frames(1);
  ASSERT_EQ(heard.Sequence(), "Loaded");
  EXPECT_EQ(probe.heardAtUpdate.back(), 1u) << "delivered at the platform-events step, before OnUpdate";

  ad.Show();  // the answer is posted at once, and still waits
  EXPECT_EQ(sim->Outbox().Size(), 1u);
  EXPECT_EQ(heard.heard.size(), 1u);
}

// A phone app under a full-screen advertisement: the game's frames stand still while the
// advertisement's clock runs, and everything it said meanwhile arrives in the first frame after.
TEST_F(AdsHandoffTest, AFullScreenAdvertisementHoldsTheGameUntilItGoes) {
  Install({.loadSeconds = 0.0, .interstitialSeconds = 1.0});
  AdObject& ad = MakeAd(AdFormat::Interstitial);
  AdRecorder heard(ad);
  UpdateProbe& probe = scene->CreateObject("Probe").AddComponent<UpdateProbe>();
  probe.recorder = &heard;
  ad.Load();
  Frames(1);
  ad.Show();
  Frames(1);  // the frame that asked still ran whole; this one is held
  const std::uint64_t frameBefore = clock().FrameCount();
  const double timeBefore = clock().Time();
  const std::size_t updatesBefore = probe.heardAtUpdate.size();

  Frames(90);
  EXPECT_TRUE(engine->FrameHeld());
  EXPECT_EQ(clock().FrameCount(), frameBefore);
  EXPECT_EQ(clock().Time(), timeBefore);
  EXPECT_EQ(probe.heardAtUpdate.size(), updatesBefore) << "no component runs under the advertisement";
  EXPECT_EQ(heard.Sequence(), "Loaded");
  const SimulatedAdScreen screen = sim->Screen();
  EXPECT_TRUE(screen.showing);
  EXPECT_TRUE(screen.closeAvailable) << "its countdown ran in the held frames";

  ASSERT_TRUE(sim->CloseAd());
  Frames(1);
  EXPECT_FALSE(engine->FrameHeld());
  EXPECT_EQ(heard.Sequence(), "Loaded Opened Closed");
  EXPECT_EQ(probe.heardAtUpdate.back(), 3u) << "all of it before the first update after";
  EXPECT_EQ(clock().FrameCount(), frameBefore + 1);
  EXPECT_NEAR(clock().Time(), timeBefore + kStep, 1e-9) << "game time goes on without a jump";
}

TEST_F(AdsHandoffTest, ListenerRequestsWaitForTheNextStep) {
  Install({.loadSeconds = 0.0});
  AdObject& ad = MakeAd(AdFormat::Interstitial);
  AdRecorder heard(ad);
  int loads = 0;
  // A listener that loads again at once must not loop inside one delivery.
  ad.On().loaded.AddListener([&](const AdNotification&) {
    if (++loads < 3) ad.Load();
  });
  ad.Load();
  Frames(1);
  EXPECT_EQ(loads, 1);
  Frames(5);
  EXPECT_EQ(loads, 3);
  EXPECT_EQ(heard.heard[1].frame, heard.heard[0].frame + 1);
}

TEST_F(AdsHandoffTest, NotificationPostedFromAnotherThreadLandsOnTheMainThreadAtTheStep) {
  Install({.delivery = SimulatedAdService::Delivery::WorkerThread,
           .loadSeconds = 0.02,
           .rewardedSeconds = 0.02,
           .autoClose = true});
  AdObject& ad = MakeAd(AdFormat::Rewarded);
  AdRecorder heard(ad);
  ad.Load();
  ASSERT_TRUE(WaitReal([&] { return sim->IsLoaded(ad.Id()); }));
  EXPECT_TRUE(heard.heard.empty()) << "the worker posted, nobody delivered";
  EXPECT_FALSE(ad.IsLoaded()) << "not loaded for the game until it has been told";
  Frames(1);
  ASSERT_EQ(heard.Sequence(), "Loaded");
  EXPECT_TRUE(ad.IsLoaded());

  ad.Show();
  ASSERT_TRUE(WaitReal([&] { return sim->Outbox().Size() == 3; })) << "opened, reward, closed";
  Frames(1);
  EXPECT_EQ(heard.Sequence(), "Loaded Opened RewardEarned Closed");
  for (const auto& e : heard.heard) EXPECT_EQ(e.thread, std::this_thread::get_id());
}

TEST_F(AdsHandoffTest, QueueKeepsEveryPostFromManyThreadsInEachThreadsOrder) {
  constexpr int kThreads = 4;
  constexpr int kPosts = 2000;
  AdNotificationQueue queue;
  std::atomic<int> started{0};
  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t) {
    posters.emplace_back([&, t] {
      ++started;
      while (started < kThreads) std::this_thread::yield();  // all at once
      for (int i = 0; i < kPosts; ++i)
        queue.Post({.ad = static_cast<AdId>(t + 1),
                    .kind = AdNotification::Kind::RewardEarned,
                    .error = {},
                    .reward = {"seq", static_cast<double>(i)}});
    });
  }
  // The main thread takes while they post, as the frame loop would.
  std::vector<AdNotification> got;
  while (got.size() < static_cast<std::size_t>(kThreads * kPosts)) {
    for (AdNotification& n : queue.TakeAll()) got.push_back(std::move(n));
    std::this_thread::yield();
  }
  for (std::thread& p : posters) p.join();
  EXPECT_EQ(queue.Size(), 0u);

  std::vector<double> last(kThreads + 1, -1.0);
  for (const AdNotification& n : got) {
    ASSERT_GE(n.ad, 1u);
    ASSERT_LE(n.ad, static_cast<AdId>(kThreads));
    EXPECT_EQ(n.reward.amount, last[n.ad] + 1.0) << "thread " << n.ad;
    last[n.ad] = n.reward.amount;
  }
}

TEST_F(AdsHandoffTest, AdDestroyedInItsOwnListenerStopsThatDeliverySafely) {
  AdObject* first = &MakeAd(AdFormat::Interstitial);
  int laterListenerCalls = 0;
  std::unique_ptr<AdObject> next;
  // As a manager that requests the next interstitial from the close of the last one.
  first->On().closed.AddListener([&](const AdNotification&) {
    ads.clear();
    next = std::make_unique<AdObject>(AdFormat::Interstitial, kUnit);
    next->Load();
  });
  first->On().closed.AddListener([&](const AdNotification&) { ++laterListenerCalls; });
  first->Load();
  Seconds(0.5);
  first->Show();
  Seconds(5.0);
  ASSERT_TRUE(sim->CloseAd());
  Frames(1);
  ASSERT_TRUE(next);
  EXPECT_EQ(laterListenerCalls, 0) << "the destroyed ad's other listeners are not called";
  EXPECT_EQ(Ads::LiveAdCount(), 1u);
  Seconds(0.5);
  EXPECT_TRUE(next->IsLoaded());
  next.reset();
}

TEST_F(AdsHandoffTest, AnswersForReleasedAdsAndReplacedServicesAreDropped) {
  {
    AdObject gone(AdFormat::Rewarded, kUnit);
    gone.Load();
    gone.Show();  // FailedToShow already waits in the outbox
  }
  EXPECT_EQ(Ads::LiveAdCount(), 0u);
  Seconds(1.0);  // nothing to deliver to, nothing delivered

  AdObject& ad = MakeAd(AdFormat::Interstitial);
  AdRecorder heard(ad);
  ad.Load();
  Seconds(0.5);
  ad.Load();  // loaded, and asked again
  ad.Show();
  EXPECT_EQ(sim->Outbox().Size(), 1u) << "FailedToShow waits";
  Install({});  // the old service goes with what it had not delivered
  Seconds(1.0);
  EXPECT_EQ(heard.Sequence(), "Loaded");
  EXPECT_FALSE(ad.IsLoaded()) << "the new service holds nothing for it";
}

TEST_F(AdsHandoffTest, WithoutAServiceLoadsAndShowsFailInTheNextStep) {
  Ads::Install(nullptr);
  AdObject& ad = MakeAd(AdFormat::Rewarded);
  AdRecorder heard(ad);
  LogCapture logs;
  ad.Load();
  ad.Show();
  EXPECT_TRUE(heard.heard.empty());
  EXPECT_TRUE(logs.Contains("no ad service is installed"));
  Frames(1);
  EXPECT_EQ(heard.Sequence(), "FailedToLoad:NoService FailedToShow:NoService");
}

}  // namespace
