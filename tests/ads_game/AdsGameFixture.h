#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "ads/AdManager.h"
#include "menus/Notification.h"
#include "platform/ads/Ads.h"
#include "platform/ads/SimulatedAdService.h"
#include "platform/audio/AudioSystem.h"
#include "platform/os/HeadlessOs.h"
#include "platform/os/Os.h"
#include "platform/scene/Scene.h"
#include "platform/time/Clock.h"
#include "platform/ui/Text.h"
#include "wardrobe/CoinManager.h"

namespace ads_game {

using NALVEX::Gumbrawl::AdManager;
using RewardType = AdManager::RewardType;

// What the manager's flags said in each frame just before its own step settled them (the
// probe is made before the manager, so it updates first).
class FlagProbe : public platform::Component {
 public:
  struct Seen {
    bool isClosed, isRewarded, isInterstitial;
  };
  std::vector<Seen> frames;

 protected:
  void OnUpdate() override {
    const AdManager* m = AdManager::instance.Get();
    if (m) frames.push_back({m->isClosed, m->isRewarded, m->isInterstitial});
  }
};

// The process-wide services an ad manager reaches, set to a known state and put back.
class AdWorld {
 public:
  AdWorld() {
    platform::Os::SetBackend(nullptr);
    platform::AudioSystem::SetPaused(false);
    NALVEX::Gumbrawl::RegisterNotificationResource();
  }
  ~AdWorld() {
    platform::Ads::Install(nullptr);
    platform::Os::SetBackend(nullptr);
    platform::AudioSystem::SetPaused(false);
  }
  AdWorld(const AdWorld&) = delete;
  AdWorld& operator=(const AdWorld&) = delete;

  // Short countdowns keep the tests to a few seconds of frames; closing is the test's.
  static platform::SimulatedAdService& InstallSimulated(platform::SimulatedAdService::Mode mode) {
    auto owned = std::make_unique<platform::SimulatedAdService>(platform::SimulatedAdService::Def{
        .mode = mode, .loadSeconds = kLoadSeconds, .interstitialSeconds = 0.5, .rewardedSeconds = 1.0});
    platform::SimulatedAdService& sim = *owned;
    sim.Initialize("test-app");
    platform::Ads::Install(std::move(owned));
    return sim;
  }
  static void SetNetwork(bool reachable) {
    auto& os = dynamic_cast<platform::HeadlessOs&>(platform::Os::Backend());
    os.SetReachability(reachable ? platform::Reachability::ViaLocalArea : platform::Reachability::NotReachable);
  }

  static constexpr double kLoadSeconds = 0.1;
};

// The scene parts around an ad manager: the probe, the toasts' canvas, the wallet, the
// loading indicator (hidden) and the manager, wired on an inactive object and then activated.
struct AdRig {
  FlagProbe* probe = nullptr;
  NALVEX::Gumbrawl::CoinManager* wallet = nullptr;
  platform::SceneObject* loading = nullptr;
  AdManager* manager = nullptr;

  static constexpr const char* kInterstitialUnit = "scene/interstitial";
  static constexpr const char* kRewardedUnit = "scene/rewarded";
  static constexpr const char* kIosInterstitialUnit = "scene/ios-interstitial";
  static constexpr const char* kIosRewardedUnit = "scene/ios-rewarded";

  // `withWallet`: also the wallet and the canvas (a scene that has its own leaves them out).
  void Build(platform::Scene& s, const std::function<void(AdManager&)>& configure = {}, bool withWallet = true) {
    probe = &s.CreateObject("Probe").AddComponent<FlagProbe>();
    if (withWallet) {
      s.CreateObject("Canvas");
      platform::SceneObject& walletObject = s.CreateObject("Wallet");
      wallet = &walletObject.AddComponent<NALVEX::Gumbrawl::CoinManager>();
      wallet->walletCoinsText = &walletObject.AddComponent<platform::Text>();
    }
    loading = &s.CreateObject("Loading");
    loading->SetActive(false);
    platform::SceneObject& holder = s.CreateObject("AdManager");
    holder.SetActive(false);
    manager = &holder.AddComponent<AdManager>();
    manager->loading = loading;
    manager->Android_Interstitial = kInterstitialUnit;
    manager->iOS_Interstitial = kIosInterstitialUnit;
    manager->Android_Rewarded = kRewardedUnit;
    manager->iOS_Rewarded = kIosRewardedUnit;
    if (configure) configure(*manager);
    holder.SetActive(true);
  }

  // Texts of the toasts on screen, oldest first.
  static std::vector<std::string> Toasts(const platform::Scene& s) {
    std::vector<std::string> out;
    for (auto* toast : s.FindComponents<NALVEX::Gumbrawl::Notification>())
      if (toast->notificationText) out.push_back(toast->notificationText->GetText());
    return out;
  }
};

// An engine on the fixed clock with a simulated ad network and an ad rig in its scene.
class AdsGameFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    world = std::make_unique<AdWorld>();
  }
  void TearDown() override {
    EngineFixture::TearDown();  // the scene (and its ad objects) goes before the service
    world.reset();
  }

  // A fresh engine (empty store, so no "Sound" or "Coins") and a scene with the rig; the
  // network is installed first, so the first frame's interstitial request reaches it.
  void BuildRig(platform::SimulatedAdService::Mode mode = platform::SimulatedAdService::Mode::Fill,
                const std::function<void(AdManager&)>& configure = {}) {
    engine.reset();
    world.reset();
    world = std::make_unique<AdWorld>();
    engine = std::make_unique<platform::Engine>(platform::Engine::Def{});
    sim = &AdWorld::InstallSimulated(mode);
    scene = &engine->LoadScene("Ads", [](platform::Scene&) {});
    rig = AdRig{};
    rig.Build(*scene, configure);
  }

  AdManager& M() { return *rig.manager; }
  int Coins() { return engine->GetSettings().GetInt("Coins", 0); }
  void StoreSound(int value) { engine->GetSettings().SetInt("Sound", value); }
  bool Paused() const { return platform::AudioSystem::IsPaused(); }
  std::vector<std::string> Toasts() const { return AdRig::Toasts(*scene); }

  // Runs frames until `done` holds; false if it did not within `limit` frames.
  bool RunUntil(const std::function<bool()>& done, int limit = 600) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }
  bool OnScreen(platform::AdFormat format) {
    const platform::SimulatedAdScreen screen = sim->Screen();
    return screen.showing && screen.format == format;
  }
  // Frames until the countdown of what is on screen has ended.
  bool RunUntilCountdownEnds() {
    return RunUntil([this] { return sim->Screen().showing && sim->Screen().secondsLeft <= 0.0; });
  }

  std::unique_ptr<AdWorld> world;
  platform::SimulatedAdService* sim = nullptr;
  AdRig rig;
};

}  // namespace ads_game
