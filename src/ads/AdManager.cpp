/*
 * Takes each advertisement from request through load and show to settlement. A request builds a
 * platform::AdObject, hooks the Handle methods to it through Bind and only then starts the load.
 * The failure handlers act at once, while closes and earned rewards are left as flags or list
 * entries for OnUpdate to turn into payments, sound and time scale. The audio pause is shared by
 * both kinds of advertisement: the show methods set it, and RestoreSound ends it unless
 * isRewardedAdLoading is set.
 */
#include "ads/AdManager.h"

#include <functional>
#include <utility>

#include "match/GameController.h"
#include "match/PlayerPrefsKey.h"
#include "menus/Helper.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/KillPoint.h"
#include "platform/core/Log.h"
#include "platform/dump/StateDump.h"
#include "platform/os/Os.h"
#include "platform/scene/Engine.h"
#include "platform/time/Clock.h"
#include "wardrobe/CoinManager.h"

namespace NALVEX::Gumbrawl {

namespace {

// Serves both as the value passed along when reading the setting and as the one value that means
// unmuted.
constexpr int kSoundOn = 1;
constexpr int kAddCoins = 1;

// Each listener reaches the manager through a handle: it never outlives it, but a handle
// says so plainly if it ever did.
template <void (AdManager::*handler)(const platform::AdNotification&)>
std::function<void(const platform::AdNotification&)> Bind(AdManager& manager) {
  // The handler is a template argument, so the closure carries nothing but the handle.
  return [self = platform::Ref<AdManager>(manager)](const platform::AdNotification& args) {
    if (AdManager* m = self.Get()) (m->*handler)(args);
  };
}

platform::StateDump::Json RewardTypeJson(AdManager::RewardType type) {
  switch (type) {
    case AdManager::RewardType::WatchVideoEarnCoins: return "WatchVideoEarnCoins";
    case AdManager::RewardType::DoubleRewards: return "DoubleRewards";
  }
  // Reached only by a code outside the two cases, which is dumped as its number: 7 gives 7.
  return static_cast<int>(type);
}

platform::StateDump::Json DumpSection(platform::Engine&) {
  using Json = platform::StateDump::Json;
  // With no manager alive the section is a JSON null, not an object of default values.
  const AdManager* m = AdManager::instance.Get();
  if (!m) return nullptr;
  Json requests = Json::array();
  for (const AdManager::Request& r : m->Requests())
    requests.push_back({{"kind", platform::AdFormatName(r.kind)}, {"unitId", r.unitId}});
  return {
      {"isClosed", m->isClosed.load()},
      {"isRewarded", m->isRewarded.load()},
      {"isInterstitial", m->isInterstitial.load()},
      {"isInterstitialRequested", m->isInterstitialRequested},
      {"isRewardedAdLoading", m->isRewardedAdLoading},
      {"loadingShown", m->LoadingShown()},
      {"rewardType", RewardTypeJson(m->rewardType)},
      {"requests", std::move(requests)},
      {"audioPaused", platform::AudioSystem::IsPaused()},
  };
}

}  // namespace

AdManager::AdManager() = default;

// Written out by hand because std::atomic cannot be copied, so the three flags are loaded one by
// one. The advertisement objects, late rewards and request list are not named here and start empty
// in the copy. A new field must be added to this list or the copy gets its default.
AdManager::AdManager(const AdManager& other)
    : platform::Component(other),
      isClosed(other.isClosed.load()),
      loading(other.loading),
      useTestAds(other.useTestAds),
      Android_Interstitial(other.Android_Interstitial),
      iOS_Interstitial(other.iOS_Interstitial),
      isInterstitial(other.isInterstitial.load()),
      isInterstitialRequested(other.isInterstitialRequested),
      Android_Rewarded(other.Android_Rewarded),
      iOS_Rewarded(other.iOS_Rewarded),
      rewardType(other.rewardType),
      isRewarded(other.isRewarded.load()),
      isRewardedAdLoading(other.isRewardedAdLoading) {}

void AdManager::OnCreate() {
  instance = this;
  // The swap must come before OnStart, whose request reads the interstitial identifier.
  if (useTestAds) {
    Android_Interstitial = kTestAndroidInterstitial;
    iOS_Interstitial = kTestIosInterstitial;
    Android_Rewarded = kTestAndroidRewarded;
    iOS_Rewarded = kTestIosRewarded;
  }
  platform::StateDump::AddSection(kDumpSection, DumpSection);
}

void AdManager::OnStart() { RequestInterstitial(); }

void AdManager::OnDestroy() {
  // A manager of the next scene may have taken over the section already.
  if (!instance || instance.Get() == this) platform::StateDump::RemoveSection(kDumpSection);
}

const platform::AdObject* AdManager::RewardedAd() const {
  return rewardedAds.empty() ? nullptr : rewardedAds.back().ad.get();
}

bool AdManager::LoadingShown() const { return loading && loading->ActiveSelf(); }

// Interstitial ------------------------------------------------------------------------------

void AdManager::RequestInterstitial() {
  const std::string unitId = Android_Interstitial;
  // Safe inside the old interstitial's own close listener: the hub skips what it has not called.
  interstitial.reset();
  interstitial = std::make_unique<platform::AdObject>(platform::AdFormat::Interstitial, unitId);
  platform::AdObject::Listeners& on = interstitial->On();
  // The listeners go on before Load, so an outcome reported during that call is not missed.
  on.loaded.AddListener(Bind<&AdManager::HandleOnAdLoaded>(*this));
  on.failedToLoad.AddListener(Bind<&AdManager::HandleOnAdFailedToLoad>(*this));
  on.closed.AddListener(Bind<&AdManager::HandleOnAdClosed>(*this));
  // Without it a show that fails would leave the game muted until the sound switch is pressed.
  on.failedToShow.AddListener(Bind<&AdManager::HandleOnAdFailedToShow>(*this));
  requests.push_back({platform::AdFormat::Interstitial, unitId});
  interstitial->Load();
}

void AdManager::ShowInterstitial() {
  if (interstitial && interstitial->IsLoaded()) {
    // The pause lasts until the close is settled in OnUpdate or the show is reported as failed;
    // both lead to RestoreSound.
    platform::AudioSystem::SetPaused(true);
    interstitial->Show();
    return;
  }
  // Only loads started here raise this flag. A first call during the load begun in OnStart
  // replaces that load; a second call then does nothing until success or failure clears the flag.
  if (isInterstitialRequested) return;
  isInterstitialRequested = true;
  RequestInterstitial();
}

// Loading does not show the interstitial; that takes another ShowInterstitial call.
void AdManager::HandleOnAdLoaded(const platform::AdNotification&) { isInterstitialRequested = false; }

void AdManager::HandleOnAdFailedToLoad(const platform::AdNotification&) { isInterstitialRequested = false; }

void AdManager::HandleOnAdFailedToShow(const platform::AdNotification&) { RestoreSound(); }

void AdManager::HandleOnAdClosed(const platform::AdNotification&) {
  RequestInterstitial();
  isClosed = true;
  isInterstitial = true;
}

// Rewarded ----------------------------------------------------------------------------------

void AdManager::ShowRewardedAd(RewardType type) {
  // Recorded before the early returns, so a call during a load changes what that load pays: asking
  // for coins, then for DoubleRewards while it loads, pays DoubleRewards.
  rewardType = type;
  if (platform::Os::NetworkReachability() == platform::Reachability::NotReachable) return;
  if (isRewardedAdLoading) return;
  isRewardedAdLoading = true;
  platform::AudioSystem::SetPaused(true);
  SetLoadingShown(true);
  RequestRewardBasedVideo();
}

void AdManager::RequestRewardBasedVideo() {
  // The reference holds only until the vector next grows. The advertisement itself sits behind a
  // unique_ptr, so it stays put when the records move.
  Rewarded& record = rewardedAds.emplace_back();
  record.ad = std::make_unique<platform::AdObject>(platform::AdFormat::Rewarded, Android_Rewarded);
  platform::AdObject::Listeners& on = record.ad->On();
  on.loaded.AddListener(Bind<&AdManager::HandleRewardedAdLoaded>(*this));
  on.failedToLoad.AddListener(Bind<&AdManager::HandleRewardedAdFailedToLoad>(*this));
  on.failedToShow.AddListener(Bind<&AdManager::HandleRewardedAdFailedToShow>(*this));
  on.rewardEarned.AddListener(Bind<&AdManager::HandleUserEarnedReward>(*this));
  on.closed.AddListener(Bind<&AdManager::HandleRewardedAdClosed>(*this));
  requests.push_back({platform::AdFormat::Rewarded, Android_Rewarded});
  record.ad->Load();
}

void AdManager::HandleRewardedAdLoaded(const platform::AdNotification&) {
  SetLoadingShown(false);
  // Cleared before Show, so that a show that fails can bring the sound back.
  isRewardedAdLoading = false;
  if (rewardedAds.empty()) return;
  // The last record is the one that loaded, since ShowRewardedAd starts no second load while one
  // is under way.
  Rewarded& shown = rewardedAds.back();
  // What it pays if its reward comes after its close: the type it went on screen for.
  shown.shownWith = rewardType;
  shown.ad->Show();
}

void AdManager::HandleRewardedAdFailedToLoad(const platform::AdNotification&) {
  SetLoadingShown(false);
  // Must precede RestoreSound, which returns early while this flag is set.
  isRewardedAdLoading = false;
  RestoreSound();
}

void AdManager::HandleRewardedAdFailedToShow(const platform::AdNotification&) { RestoreSound(); }

void AdManager::HandleUserEarnedReward(const platform::AdNotification& args) {
  // The close this reward belongs to has been settled: paying at some later close, with the
  // reward type of that moment, would pay the wrong reward or none at all.
  if (const Rewarded* record = FindRewarded(args.ad); record && record->closeSettled) {
    lateRewards.push_back(record->shownWith);
    return;
  }
  // The usual order, reward before close: the payment waits until OnUpdate sees the close.
  isRewarded = true;
}

void AdManager::HandleRewardedAdClosed(const platform::AdNotification& args) {
  // The record is marked before isClosed is raised, so the step that sees the flag also finds the
  // mark.
  if (Rewarded* record = FindRewarded(args.ad)) record->closeReported = true;
  isClosed = true;
}

AdManager::Rewarded* AdManager::FindRewarded(platform::AdId ad) {
  for (Rewarded& r : rewardedAds)
    if (r.ad && r.ad->Id() == ad) return &r;
  return nullptr;
}

// The every-frame step ------------------------------------------------------------------------

void AdManager::OnUpdate() {
  if (!lateRewards.empty()) {
    // The list is emptied before paying, so a reward added meanwhile waits for the next step.
    const std::vector<RewardType> due = std::exchange(lateRewards, {});
    RestoreSound();
    for (RewardType type : due) Pay(type);
  }

  if (!isClosed) return;
  // From here on, a reward for these records goes to lateRewards instead of isRewarded.
  for (Rewarded& r : rewardedAds)
    if (r.closeReported) r.closeSettled = true;
  RestoreSound();
  if (isRewarded) {
    Pay(rewardType);
    isRewarded = false;
  }
  if (isInterstitial) {
    platform::Time::SetTimeScale(1.f);
    isInterstitial = false;
  }
  isClosed = false;
}

void AdManager::Pay(RewardType type) {
  // No default case: an unknown code leaves the switch and pays nothing.
  switch (type) {
    case RewardType::WatchVideoEarnCoins:
      if (CoinManager* wallet = CoinManager::instance.Get()) {
        const platform::KillPoint::Scope killPoint("video-reward");
        wallet->UpdateCoins(kAddCoins, kVideoCoins);
        Helper::Notification(kCoinsToast);
      } else {
        platform::Log::Write("AdManager: no CoinManager in the scene; the 1000 coins are not paid");
      }
      return;
    case RewardType::DoubleRewards:
      if (GameController* match = GameController::instance.Get()) {
        match->ClaimDoubleRewards();
        Helper::Notification(kDoubleRewardsToast);
      } else {
        platform::Log::Write("AdManager: no GameController in the scene; the doubled reward is not paid");
      }
      return;
  }
}

void AdManager::RestoreSound() {
  if (isRewardedAdLoading) return;
  const int sound = platform::Engine::Current().GetSettings().GetInt(PlayerPrefsKey::Sound, kSoundOn);
  // A stored 1 lifts the pause; another value, such as 0, keeps the game muted.
  platform::AudioSystem::SetPaused(sound != kSoundOn);
}

void AdManager::SetLoadingShown(bool shown) {
  // An unset indicator is only logged, and the advertisement carries on without it.
  if (loading)
    loading->SetActive(shown);
  else
    platform::Log::Write("AdManager: loading is not set in the scene");
}

}  // namespace NALVEX::Gumbrawl
