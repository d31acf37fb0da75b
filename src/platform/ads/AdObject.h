#pragma once
#include <memory>
#include <string>

#include "platform/ads/AdFormat.h"
#include "platform/ads/AdNotification.h"
#include "platform/core/Event.h"

namespace platform {

/// One interstitial or rewarded advertisement of the installed ad service, as the game holds
/// it: made for a unit id, loaded, shown once, destroyed by its owner. Its listeners run on
/// the main thread at the frame's platform-events step, never on the service's thread, so
/// everything they do happens in the frame loop. Main thread only; needs a running Engine.
class AdObject {
 public:
  /// Listener lists, one a notification kind; each gets the notification (ad id, error, reward).
  struct Listeners {
    Event<const AdNotification&> loaded;
    Event<const AdNotification&> failedToLoad;
    Event<const AdNotification&> opened;
    Event<const AdNotification&> rewardEarned;
    Event<const AdNotification&> closed;
    Event<const AdNotification&> failedToShow;
  };

  /// An ad of `format` for the network's unit `unitId`; nothing is requested until Load.
  AdObject(AdFormat format, std::string unitId);
  /// Releases the ad on the service. Safe inside one of its own listeners: the listeners
  /// still waiting in that delivery are not called, and nothing reaches this ad afterwards.
  ~AdObject();
  AdObject(const AdObject&) = delete;
  AdObject& operator=(const AdObject&) = delete;

  /// Unique for the process's life.
  AdId Id() const { return id; }
  AdFormat Format() const { return format; }
  const std::string& UnitId() const { return unitId; }

  /// The listener lists; they live as long as this object.
  Listeners& On();

  /// Asks the service for an advertisement; answered by loaded or failedToLoad in a later
  /// frame. A load replaces an earlier one that has not been answered.
  void Load();
  /// True once loaded has been delivered (never earlier, whatever thread the service uses)
  /// while the service still holds the advertisement; false again after Show.
  bool IsLoaded() const;
  /// Puts the advertisement on screen: opened (then rewardEarned for a watched rewarded ad)
  /// and closed, or failedToShow, in later frames.
  void Show();

  /// The part shared with the Ads hub, so a delivery survives this object's destruction in
  /// a listener; the game has no use for it.
  struct Channel {
    Listeners listeners;
    bool loaded = false;
  };

 private:
  AdId id = 0;
  AdFormat format;
  std::string unitId;
  std::shared_ptr<Channel> channel;
};

}  // namespace platform
