#pragma once
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/AdFormat.h"
#include "platform/ads/AdNotification.h"
#include "platform/ads/AdObject.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace NALVEX::Gumbrawl {

/// The single ad manager of a scene. Keeps one interstitial loaded in advance, loads a
/// rewarded advertisement on demand behind the `loading` indicator, mutes the game (the
/// global audio pause) while an advertisement is asked for or on screen, and pays rewards.
///
/// The ads service's notifications of a close and of an earned reward only set flags; the
/// every-frame step settles them (pays, toasts, sound, time scale). After any advertisement
/// ends (closed, failed to load, failed to show) the game's sound goes back to the player's
/// stored "Sound", not simply on. A reward reported after its advertisement's close was
/// settled is paid once, in the next frame, as that advertisement's reward.
///
/// Fields the scene sets: `loading`, `useTestAds` and the four unit identifiers, before the
/// manager's object is activated (creation swaps in the test identifiers).
class AdManager : public platform::Component {
 public:
  /// The reward a rewarded advertisement pays. Scene data may hold other codes: they pay nothing.
  enum class RewardType : int {
    WatchVideoEarnCoins = 0,  // 1000 coins into the wallet
    DoubleRewards = 1,        // GameController::ClaimDoubleRewards
  };

  /// Coins a WatchVideoEarnCoins advertisement pays.
  static constexpr int kVideoCoins = 1000;
  static constexpr const char* kCoinsToast = "1000 coins has been added to your account.";
  static constexpr const char* kDoubleRewardsToast = "Extra rewards has been added to your account.";

  /// The ad network's test units, used instead of the scene's when `useTestAds` is set.
  static constexpr const char* kTestAndroidInterstitial = "ca-app-pub-3940256099942544/1033173712";
  static constexpr const char* kTestIosInterstitial = "ca-app-pub-3940256099942544/4411468910";
  static constexpr const char* kTestAndroidRewarded = "ca-app-pub-3940256099942544/5224354917";
  static constexpr const char* kTestIosRewarded = "ca-app-pub-3940256099942544/1712485313";

  /// The name of this manager's state dump section.
  static constexpr const char* kDumpSection = "ads";

  /// One load this manager asked the ads service for, for dumps and tests.
  struct Request {
    platform::AdFormat kind = platform::AdFormat::Interstitial;
    std::string unitId;
  };

  /// The ad manager of the running scene, set when it is created; empty once it is destroyed.
  static inline platform::Ref<AdManager> instance;

  // Fields, in the order the design lists them. The three flags that close and reward
  // notifications set are atomic, so a service that calls the handlers off the main thread
  // is still safe; everything the flags lead to happens in OnUpdate.

  /// An advertisement closed and the close is not settled yet.
  std::atomic<bool> isClosed = false;
  /// The loading indicator, shown while a rewarded advertisement loads. Scene value.
  platform::Ref<platform::SceneObject> loading;
  /// Replace the four unit identifiers by the test ones when created. Scene value.
  bool useTestAds = false;
  std::string Android_Interstitial;
  /// Never read by a request.
  std::string iOS_Interstitial;
  /// The close to settle is an interstitial's.
  std::atomic<bool> isInterstitial = false;
  /// A load started by ShowInterstitial is under way.
  bool isInterstitialRequested = false;
  std::string Android_Rewarded;
  /// Never read by a request.
  std::string iOS_Rewarded;
  /// The reward of the rewarded advertisement asked for last.
  RewardType rewardType = RewardType::WatchVideoEarnCoins;
  /// The service reported a reward as earned and it is not paid yet.
  std::atomic<bool> isRewarded = false;
  /// A rewarded advertisement is loading.
  bool isRewardedAdLoading = false;

  AdManager();
  /// A copy keeps the field values but no ad objects: it requests its own on its first frame.
  AdManager(const AdManager& other);

  /// Shows the interstitial if it has loaded (muting the game); otherwise starts one load
  /// unless a load started here is still under way. Called by AdViewer (kind 1).
  void ShowInterstitial();
  /// Records `type` as the reward, then, if the network is reachable and no rewarded
  /// advertisement is loading, mutes the game, shows `loading` and loads one, which is
  /// shown as soon as it has loaded. Called by AdViewer (kind 2).
  void ShowRewardedAd(RewardType type);

  // The ads service's notifications: interstitial ...
  void HandleOnAdLoaded(const platform::AdNotification& args);
  void HandleOnAdFailedToLoad(const platform::AdNotification& args);
  /// The interstitial could not be shown: the game's sound goes back to the stored setting.
  void HandleOnAdFailedToShow(const platform::AdNotification& args);
  void HandleOnAdClosed(const platform::AdNotification& args);
  // ... and rewarded. `args.ad` tells which advertisement earned or closed.
  void HandleRewardedAdLoaded(const platform::AdNotification& args);
  void HandleRewardedAdFailedToLoad(const platform::AdNotification& args);
  void HandleRewardedAdFailedToShow(const platform::AdNotification& args);
  void HandleUserEarnedReward(const platform::AdNotification& args);
  void HandleRewardedAdClosed(const platform::AdNotification& args);

  // Read-only views, for the state dump and tests.

  /// The interstitial loaded or loading now; nullptr before the first request.
  const platform::AdObject* Interstitial() const { return interstitial.get(); }
  /// The rewarded advertisement of the last request; nullptr before the first.
  const platform::AdObject* RewardedAd() const;
  /// Every load asked for, oldest first.
  const std::vector<Request>& Requests() const { return requests; }
  /// True while `loading` is set and shown.
  bool LoadingShown() const;

 protected:
  void OnCreate() override;
  void OnStart() override;
  /// The every-frame step: settles closes and pays rewards.
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  // One rewarded advertisement. Earlier ones are kept, as the design keeps them, so their
  // late notifications still arrive; they are few (one per rewarded request).
  struct Rewarded {
    std::unique_ptr<platform::AdObject> ad;
    RewardType shownWith = RewardType::WatchVideoEarnCoins;
    bool closeReported = false;
    bool closeSettled = false;
  };

  void RequestInterstitial();
  void RequestRewardBasedVideo();
  Rewarded* FindRewarded(platform::AdId ad);
  void Pay(RewardType type);
  /// The game's sound as the player set it (stored "Sound"); kept muted while a rewarded
  /// advertisement is loading, since that one mutes on purpose.
  void RestoreSound();
  void SetLoadingShown(bool shown);

  std::unique_ptr<platform::AdObject> interstitial;
  std::vector<Rewarded> rewardedAds;  // the last one is `rewardedAd`
  std::vector<RewardType> lateRewards;  // earned after their close was settled; paid next step
  std::vector<Request> requests;
};

}  // namespace NALVEX::Gumbrawl
