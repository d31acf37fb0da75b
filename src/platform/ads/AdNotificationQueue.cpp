/*
 * Guards one vector with one mutex, so posts from several threads and the sweep that empties it
 * never overlap.
 */
#include "platform/ads/AdNotificationQueue.h"

#include <utility>

namespace platform {

void AdNotificationQueue::Post(AdNotification notification) {
  std::lock_guard lock(mutex);
  pending.push_back(std::move(notification));
}

std::vector<AdNotification> AdNotificationQueue::TakeAll() {
  std::vector<AdNotification> taken;
  {
    std::lock_guard lock(mutex);
    // Swapping costs the same for any backlog, so posters wait only briefly.
    taken.swap(pending);
  }
  return taken;
}

std::size_t AdNotificationQueue::Size() const {
  std::lock_guard lock(mutex);
  return pending.size();
}

void AdNotificationQueue::Clear() {
  std::lock_guard lock(mutex);
  pending.clear();
}

}  // namespace platform
