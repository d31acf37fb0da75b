/*
 * Stands in for an ad network by handing out answers prepared in advance. Play stores a frame's
 * notifications, and the next Update records what they mean for loaded and posts them.
 */
#include "platform/replay/ReplayAdService.h"

#include <utility>

namespace platform {

void ReplayAdService::Play(std::vector<AdNotification> notifications, std::optional<SimulatedAdScreen> shown) {
  due = std::move(notifications);
  screen = std::move(shown);
}

bool ReplayAdService::IsLoaded(AdId ad) const {
  const auto it = loaded.find(ad);
  return it != loaded.end() && it->second;
}

void ReplayAdService::Update(double /*realSeconds*/) {
  // The kind and id are read before the move gives n away.
  for (AdNotification& n : due) {
    if (n.kind == AdNotification::Kind::Loaded) loaded[n.ad] = true;
    if (n.kind == AdNotification::Kind::FailedToLoad) loaded[n.ad] = false;
    Post(std::move(n));
  }
  due.clear();
}

}  // namespace platform
