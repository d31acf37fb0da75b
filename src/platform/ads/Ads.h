#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ads/AdNotification.h"
#include "platform/ads/AdObject.h"
#include "platform/ads/AdService.h"

namespace platform {

class Engine;

/// The process's advertising: the installed AdService and the live AdObjects, joined at
/// the frame's platform-events step, where the service's notifications become listener
/// calls. Process-wide (it outlives scenes and engines); main thread only.
class Ads {
 public:
  /// Installs the service every AdObject uses from now on (nullptr: none, loads fail with
  /// NoService). The previous service is destroyed with the notifications it had not delivered.
  static void Install(std::unique_ptr<AdService> service);
  /// The installed service, or nullptr; owned by the hub until replaced.
  static AdService* Service();

  /// Delivers notifications at `engine`'s platform-events step while it lives, and holds its
  /// frames while the service covers the screen (the service's clock still advances; what it
  /// posts is delivered when frames resume); calling it again for the same engine does nothing. AdObjects attach the running engine themselves.
  static void Attach(Engine& engine);
  /// One frame of the hub: advances the service by `realSeconds` (real seconds, for services
  /// without a thread), then runs the listeners of every notification waiting. Notifications
  /// posted by those listeners wait for the next step. Called by the attached frame hook.
  static void Step(double realSeconds);

  /// AdObjects alive now.
  static std::size_t LiveAdCount();

  /// Sees every batch Step is about to deliver, in delivery order, before any listener runs
  /// (recordings take the outcomes the game saw here); an empty function: none.
  using DeliveryTap = std::function<void(const std::vector<AdNotification>&)>;
  static void SetDeliveryTap(DeliveryTap tap);
  /// Ad ids handed out so far in this process; the next AdObject gets the one after.
  static AdId IdsIssued();
  /// How many times a service was installed (each forgets what the one before had loaded).
  static std::uint64_t Installs();

 private:
  friend class AdObject;
  static AdId Register(std::shared_ptr<AdObject::Channel> channel);
  static void Unregister(AdId ad);
  // A failure the hub answers itself (no service): delivered at the next step like any other.
  static void PostLocal(AdNotification notification);
};

}  // namespace platform
