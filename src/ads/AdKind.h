#pragma once

namespace NALVEX::Gumbrawl {

/// The kind of advertisement an AdViewer button calls up. A code outside these three is
/// possible (scene data) and does nothing.
enum class AdKind : int {
  Banner = 0,        // nothing: no banners are served
  Interstitial = 1,  // AdManager::ShowInterstitial
  Rewarded = 2,      // AdManager::ShowRewardedAd with the viewer's reward
};

}  // namespace NALVEX::Gumbrawl
