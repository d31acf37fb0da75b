#pragma once
#include <cstddef>
#include <mutex>
#include <vector>

#include "platform/ads/AdNotification.h"

namespace platform {

/// The thread-safe handoff between an ad service and the frame loop: any thread posts,
/// the main thread takes everything at once at the platform-events step.
class AdNotificationQueue {
 public:
  /// Appends one notification; safe from any thread, never blocks for long.
  void Post(AdNotification notification);
  /// Removes and returns every notification posted so far, oldest first (per poster, the
  /// order it posted in).
  std::vector<AdNotification> TakeAll();
  /// Notifications waiting; a snapshot that other threads may change at once.
  std::size_t Size() const;
  /// Drops everything waiting.
  void Clear();

 private:
  mutable std::mutex mutex;
  std::vector<AdNotification> pending;
};

}  // namespace platform
