// The worker-thread ad service against the frame loop: its thread answers loads and ends
// countdowns, a bot's thread closes advertisements and changes the network's mode, and the
// frame loop loads and shows as the game does, with frames held under each advertisement.
// Whatever the interleaving, each ad hears a well-formed story on the main thread, and every
// close the bot made is heard once. Meant for make test-tsan as much as for make test.
#include <atomic>
#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "ads/AdsFixture.h"

namespace {

using platform::AdFormat;
using platform::AdNotification;
using platform::AdObject;
using platform::SimulatedAdService;

class AdServiceStressTest : public AdsFixture {};

// What the frame loop has asked of one ad, checked against what it hears.
struct Story {
  AdObject* ad = nullptr;
  bool loading = false;
  bool showing = false;
  bool open = false;
};

TEST_F(AdServiceStressTest, WorkerAnswersAndABotsClosesKeepEveryAdsStoryInOrder) {
  constexpr int kCycles = 150;  // shows that ended (closed or failed to show)
  Install({.delivery = SimulatedAdService::Delivery::WorkerThread,
           .loadSeconds = 0.0005,
           .interstitialSeconds = 0.001,
           .rewardedSeconds = 0.001});
  std::vector<Story> stories;
  for (AdFormat format : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::Interstitial, AdFormat::Rewarded})
    stories.push_back({.ad = &MakeAd(format, "unit/" + std::to_string(stories.size()))});

  const std::thread::id mainThread = std::this_thread::get_id();
  std::vector<std::string> faults;
  int cycles = 0;
  int closesHeard = 0;
  for (Story& s : stories) {
    auto& on = s.ad->On();
    const auto expect = [&faults, &s, mainThread](bool ok, const char* what) {
      if (!ok) faults.push_back("ad " + std::to_string(s.ad->Id()) + ": " + what);
      if (std::this_thread::get_id() != mainThread) faults.push_back("a listener ran off the main thread");
    };
    on.loaded.AddListener([&, expect](const AdNotification&) {
      expect(s.loading, "loaded without a load");
      s.loading = false;
    });
    on.failedToLoad.AddListener([&, expect](const AdNotification&) {
      expect(s.loading, "failed to load without a load");
      s.loading = false;
    });
    on.opened.AddListener([&, expect](const AdNotification&) {
      expect(s.showing && !s.open, "opened without a show");
      s.open = true;
    });
    on.rewardEarned.AddListener([&, expect](const AdNotification&) {
      expect(s.open && s.ad->Format() == AdFormat::Rewarded, "a reward outside a rewarded ad");
    });
    on.closed.AddListener([&, expect](const AdNotification&) {
      expect(s.open, "closed without opening");
      s.open = s.showing = false;
      ++cycles;
      ++closesHeard;
    });
    on.failedToShow.AddListener([&, expect](const AdNotification&) {
      expect(s.showing && !s.open, "failed to show without a show");
      s.showing = false;
      ++cycles;
    });
  }

  std::atomic<bool> stop{false};
  std::atomic<int> botCloses{0};
  std::thread bot([&] {
    std::minstd_rand random(11);
    const SimulatedAdService::Mode modes[] = {SimulatedAdService::Mode::Fill, SimulatedAdService::Mode::Fill,
                                              SimulatedAdService::Mode::NoFill, SimulatedAdService::Mode::Offline,
                                              SimulatedAdService::Mode::ShowFails};
    while (!stop) {
      (void)sim->Screen();
      if (sim->CloseAd()) ++botCloses;
      if (random() % 16 == 0) sim->SetMode(modes[random() % std::size(modes)]);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (cycles < kCycles && std::chrono::steady_clock::now() < deadline) {
    Frames(1);
    for (Story& s : stories) {
      if (s.loading || s.showing) continue;
      if (s.ad->IsLoaded()) {
        s.ad->Show();
        s.showing = true;
      } else {
        s.ad->Load();
        s.loading = true;
      }
    }
  }
  stop = true;
  bot.join();
  // Nothing new is asked for; what is under way is answered and delivered.
  sim->SetMode(SimulatedAdService::Mode::Fill);
  while (sim->CloseAd()) ++botCloses;
  ASSERT_TRUE(WaitReal([&] {
    if (sim->CloseAd()) ++botCloses;
    Frames(1);
    for (const Story& s : stories)
      if (s.loading || s.showing) return false;
    return sim->Outbox().Size() == 0 && !sim->CoversScreen();
  }));

  EXPECT_GE(cycles, kCycles) << "the frame loop stalled";
  EXPECT_EQ(closesHeard, botCloses.load()) << "every close the bot made is heard once";
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults, the first: " << (faults.empty() ? "" : faults.front());
}

}  // namespace
