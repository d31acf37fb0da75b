#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "EngineFixture.h"
#include "platform/ads/AdObject.h"
#include "platform/ads/Ads.h"
#include "platform/ads/SimulatedAdService.h"
#include "platform/time/Clock.h"

// Hears every notification of one ad, with the frame and thread it arrived on.
class AdRecorder {
 public:
  explicit AdRecorder(platform::AdObject& ad) {
    using platform::AdNotification;
    auto& on = ad.On();
    // The listeners hold `this`, so a recorder must stay at its address for as long as the ad may
    // still notify it.
    for (auto* list :
         {&on.loaded, &on.failedToLoad, &on.opened, &on.rewardEarned, &on.closed, &on.failedToShow})
      list->AddListener([this](const AdNotification& n) {
        heard.push_back({n, platform::Time::frameCount(), std::this_thread::get_id()});
      });
  }

  struct Entry {
    platform::AdNotification notification;
    std::uint64_t frame;
    std::thread::id thread;
  };
  std::vector<Entry> heard;

  // "Loaded Opened Closed"; failures carry their code: "FailedToLoad:NoFill".
  std::string Sequence() const {
    std::string out;
    for (const Entry& e : heard) {
      if (!out.empty()) out += ' ';
      out += platform::AdNotificationKindName(e.notification.kind);
      if (e.notification.error.code != platform::AdError::Code::None)
        out += std::string(":") + platform::AdErrorCodeName(e.notification.error.code);
    }
    return out;
  }
};

// An engine on the fixed clock with a simulated ad service answering in the frame step.
class AdsFixture : public EngineFixture {
 protected:
  static constexpr const char* kUnit = "unit/test";

  void SetUp() override {
    EngineFixture::SetUp();
    Install({});
  }
  void TearDown() override {
    // Ads go first, then the service, then the engine: the reverse of how they were set up.
    ads.clear();
    platform::Ads::Install(nullptr);
    EngineFixture::TearDown();
  }

  platform::SimulatedAdService& Install(platform::SimulatedAdService::Def def) {
    auto owned = std::make_unique<platform::SimulatedAdService>(std::move(def));
    // Taken before the move below, which leaves `owned` empty. Only Install sets `sim`; a direct
    // call to Ads::Install does not update it.
    sim = owned.get();
    sim->Initialize("test-app");
    platform::Ads::Install(std::move(owned));
    return *sim;
  }

  platform::AdObject& MakeAd(platform::AdFormat format, std::string unit = kUnit) {
    ads.push_back(std::make_unique<platform::AdObject>(format, std::move(unit)));
    return *ads.back();
  }

  // Adding 0.5 rounds to the nearest frame, so a product just under a whole number does not lose
  // one: 4.9 s gives 294 frames.
  void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }

  // Waits in real time (no frames unless `done` runs them) until `done` holds; false after `limit`.
  template <class Pred>
  static bool WaitReal(Pred done, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  platform::SimulatedAdService* sim = nullptr;
  std::vector<std::unique_ptr<platform::AdObject>> ads;
};
