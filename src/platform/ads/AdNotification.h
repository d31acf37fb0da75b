#pragma once
#include <cstdint>

#include "platform/ads/AdError.h"
#include "platform/ads/AdReward.h"

namespace platform {

/// Identifies one ad object for the whole process; 0 is never used.
using AdId = std::uint64_t;

/// One message of an ad service about one ad object. Services post them from any thread;
/// the game receives them on the main thread at the frame's platform-events step.
struct AdNotification {
  enum class Kind {
    Loaded,
    FailedToLoad,  // error says why
    Opened,        // the advertisement covers the screen
    RewardEarned,  // reward says what; rewarded ads only
    Closed,        // the advertisement left the screen
    FailedToShow,  // error says why
  };
  AdId ad = 0;
  Kind kind = Kind::Loaded;
  /// Set for FailedToLoad and FailedToShow.
  AdError error;
  /// Set for RewardEarned.
  AdReward reward;
};

/// "Loaded", "FailedToLoad", ... for logs and test messages.
constexpr const char* AdNotificationKindName(AdNotification::Kind kind) {
  switch (kind) {
    case AdNotification::Kind::Loaded: return "Loaded";
    case AdNotification::Kind::FailedToLoad: return "FailedToLoad";
    case AdNotification::Kind::Opened: return "Opened";
    case AdNotification::Kind::RewardEarned: return "RewardEarned";
    case AdNotification::Kind::Closed: return "Closed";
    case AdNotification::Kind::FailedToShow: return "FailedToShow";
  }
  return "?";
}

}  // namespace platform
