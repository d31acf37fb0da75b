#pragma once
#include "ads/AdKind.h"
#include "ads/AdManager.h"
#include "platform/scene/Component.h"

namespace NALVEX::Gumbrawl {

/// An advertisement button: names the kind of advertisement and the reward asked for, and
/// hands them to the scene's AdManager when clicked. Both fields are scene values.
class AdViewer : public platform::Component {
 public:
  AdKind adType = AdKind::Banner;
  /// The reward asked for when `adType` is Rewarded.
  AdManager::RewardType rewardType = AdManager::RewardType::WatchVideoEarnCoins;

  /// Registers "ViewAd", so the scene can bind it to the button's click by name.
  AdViewer();

  /// Rewarded: AdManager::instance->ShowRewardedAd(rewardType); Interstitial:
  /// ShowInterstitial(); a banner or any other code: nothing.
  void ViewAd();
};

}  // namespace NALVEX::Gumbrawl
