#pragma once
#include <string_view>
#include <utility>

#include "platform/ads/AdFormat.h"
#include "platform/ads/AdNotification.h"
#include "platform/ads/AdNotificationQueue.h"
#include "platform/ads/SimulatedAdScreen.h"

namespace platform {

/// The seam to an advertising network. The game never talks to it directly: it holds
/// AdObjects, and the Ads hub hands their requests here and delivers the answers.
///
/// An implementation may answer from any thread, at any time, through Post; the hub takes
/// the outbox on the main thread at the frame's platform-events step, so every listener
/// runs in the frame loop. Every method but Post is called on the main thread.
///
/// Sequences an implementation keeps: Load answers once, Loaded or FailedToLoad (a new Load
/// of the same ad replaces the old answer); a Show of a loaded ad gives Opened, for a
/// rewarded ad possibly RewardEarned, then Closed; a Show that cannot happen gives
/// FailedToShow. A shown ad is used up: it must be loaded again to show again.
class AdService {
 public:
  virtual ~AdService() = default;
  AdService() = default;
  AdService(const AdService&) = delete;
  AdService& operator=(const AdService&) = delete;

  /// Starts the network for the application `appId`; false (logged) if it cannot. Loads
  /// before a successful call fail with NotInitialized.
  virtual bool Initialize(std::string_view appId) = 0;
  /// Starts loading ad `ad` of `format` from the network's unit `unitId`.
  virtual void Load(AdId ad, AdFormat format, std::string_view unitId) = 0;
  /// True while `ad` holds a loaded advertisement that has not been shown; any thread's view.
  virtual bool IsLoaded(AdId ad) const = 0;
  /// Puts the loaded ad `ad` on screen, or answers FailedToShow.
  virtual void Show(AdId ad) = 0;
  /// Forgets `ad` (taking it off screen if it is there); nothing is posted for it afterwards.
  virtual void Release(AdId ad) = 0;
  /// Advances a service without a thread of its own by `realSeconds` (real, unscaled
  /// seconds); called once a frame before the outbox is taken.
  virtual void Update(double realSeconds) = 0;

  /// True while one of its advertisements covers the screen: the engine holds the game's
  /// frames until it goes (Ads::Attach). Any thread.
  virtual bool CoversScreen() { return false; }
  /// What a simulated network has on screen, for the front end to draw; a network that
  /// draws its own advertisements shows nothing here.
  virtual SimulatedAdScreen Screen() { return {}; }
  /// The player's tap on the close control of what Screen shows; false if it cannot close now.
  virtual bool CloseAd() { return false; }

  /// The service's outgoing notifications; taken by the hub each frame. Lives with the service.
  AdNotificationQueue& Outbox() { return outbox; }

 protected:
  /// Sends a notification towards the game; safe from any thread.
  void Post(AdNotification notification) { outbox.Post(std::move(notification)); }

 private:
  AdNotificationQueue outbox;
};

}  // namespace platform
