#pragma once
#include <string>

#include "platform/ads/AdFormat.h"
#include "platform/ads/AdNotification.h"

namespace platform {

/// What the simulated service has on screen, for a front end to draw (a full-screen panel
/// with the countdown and, when available, a close control) and for scripts and bots.
///
/// The model: an advertisement counts down `secondsLeft` real seconds from when it opens.
/// An interstitial can be closed once its countdown has ended. A rewarded advertisement can
/// be closed at any time; it earns its reward when the countdown ends, and closing it
/// before then earns nothing.
struct SimulatedAdScreen {
  /// False: nothing on screen, and the other fields mean nothing.
  bool showing = false;
  AdId ad = 0;
  AdFormat format = AdFormat::Interstitial;
  std::string unitId;
  /// Real seconds until the countdown ends; 0 once it has.
  double secondsLeft = 0.0;
  /// CloseAd would close it now.
  bool closeAvailable = false;
  /// Rewarded only: the reward has been earned (the countdown ended).
  bool rewardEarned = false;
};

}  // namespace platform
