/*
 * Turns a click into a call on the scene's ad manager, looked up anew each time.
 */
#include "ads/AdViewer.h"

#include "platform/core/Log.h"

namespace NALVEX::Gumbrawl {

AdViewer::AdViewer() { RegisterCall("ViewAd", &AdViewer::ViewAd); }

void AdViewer::ViewAd() {
  // Tested before the manager is looked up, so a banner returns without a log line.
  if (adType != AdKind::Rewarded && adType != AdKind::Interstitial) return;
  AdManager* manager = AdManager::instance.Get();
  if (!manager) {
    platform::Log::Write("AdViewer: no AdManager in the scene; the button does nothing");
    return;
  }
  if (adType == AdKind::Rewarded)
    manager->ShowRewardedAd(rewardType);
  else
    manager->ShowInterstitial();
}

}  // namespace NALVEX::Gumbrawl
