#include "platform/ads/Ads.h"

#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Assert.h"
#include "platform/scene/Engine.h"

namespace platform {

namespace {

struct Hub {
  std::unique_ptr<AdService> service;
  std::unordered_map<AdId, std::shared_ptr<AdObject::Channel>> channels;
  std::vector<AdNotification> local;
  AdId lastId = 0;
  std::uint64_t installs = 0;
  Ads::DeliveryTap tap;
  bool stepping = false;
  // Held by the engine's frame hook: expires with the engine it was attached to.
  std::weak_ptr<int> attachment;
  const Engine* engine = nullptr;
};

Hub& State() {
  static Hub hub;
  return hub;
}

Event<const AdNotification&>& ListFor(AdObject::Listeners& on, AdNotification::Kind kind) {
  switch (kind) {
    case AdNotification::Kind::Loaded: return on.loaded;
    case AdNotification::Kind::FailedToLoad: return on.failedToLoad;
    case AdNotification::Kind::Opened: return on.opened;
    case AdNotification::Kind::RewardEarned: return on.rewardEarned;
    case AdNotification::Kind::Closed: return on.closed;
    case AdNotification::Kind::FailedToShow: return on.failedToShow;
  }
  return on.loaded;
}

}  // namespace

void Ads::Install(std::unique_ptr<AdService> service) {
  Hub& hub = State();
  // Destroy the old one first: a worker thread of it must be gone before the new one starts.
  hub.service.reset();
  hub.service = std::move(service);
  ++hub.installs;
}

AdService* Ads::Service() { return State().service.get(); }

void Ads::Attach(Engine& engine) {
  Hub& hub = State();
  if (!hub.attachment.expired() && hub.engine == &engine) return;
  auto token = std::make_shared<int>(0);
  hub.attachment = token;
  hub.engine = &engine;
  engine.AddFrameHook(FrameStep::PlatformEvents,
                      [token, &engine] { Step(engine.GetClock().UnscaledDeltaTime()); });
  // Under a full-screen advertisement the game stands still, but the advertisement's own
  // clock runs on; what it posts meanwhile waits in the outbox for the first frame after.
  engine.AddFrameHold([token] {
    AdService* service = State().service.get();
    return service && service->CoversScreen();
  });
  engine.AddFrameHook(FrameStep::Held, [token, &engine] {
    if (AdService* service = State().service.get()) service->Update(engine.FrameRealDelta());
  });
}

void Ads::Step(double realSeconds) {
  Hub& hub = State();
  PLATFORM_ASSERT(!hub.stepping, "Ads::Step called from inside an ad listener");
  if (hub.service) hub.service->Update(realSeconds);

  std::vector<AdNotification> batch = std::move(hub.local);
  hub.local.clear();
  if (hub.service) {
    std::vector<AdNotification> posted = hub.service->Outbox().TakeAll();
    batch.insert(batch.end(), std::make_move_iterator(posted.begin()), std::make_move_iterator(posted.end()));
  }

  if (hub.tap && !batch.empty()) hub.tap(batch);
  hub.stepping = true;
  for (const AdNotification& n : batch) {
    auto it = hub.channels.find(n.ad);
    if (it == hub.channels.end()) continue;  // released before its answer came
    // A local reference keeps the lists alive if a listener destroys the ad.
    const std::shared_ptr<AdObject::Channel> channel = it->second;
    // After a show the service's own answer says the ad is used up.
    if (n.kind == AdNotification::Kind::Loaded) channel->loaded = true;
    if (n.kind == AdNotification::Kind::FailedToLoad) channel->loaded = false;
    ListFor(channel->listeners, n.kind).Invoke(n);
  }
  hub.stepping = false;
}

std::size_t Ads::LiveAdCount() { return State().channels.size(); }

void Ads::SetDeliveryTap(DeliveryTap tap) { State().tap = std::move(tap); }

AdId Ads::IdsIssued() { return State().lastId; }

std::uint64_t Ads::Installs() { return State().installs; }

AdId Ads::Register(std::shared_ptr<AdObject::Channel> channel) {
  Hub& hub = State();
  const AdId id = ++hub.lastId;
  hub.channels.emplace(id, std::move(channel));
  return id;
}

void Ads::Unregister(AdId ad) {
  Hub& hub = State();
  auto it = hub.channels.find(ad);
  if (it == hub.channels.end()) return;
  AdObject::Listeners& on = it->second->listeners;
  // Cleared lists stop an Invoke under way from calling the listeners it has not reached.
  on.loaded.RemoveAllListeners();
  on.failedToLoad.RemoveAllListeners();
  on.opened.RemoveAllListeners();
  on.rewardEarned.RemoveAllListeners();
  on.closed.RemoveAllListeners();
  on.failedToShow.RemoveAllListeners();
  hub.channels.erase(it);
  if (hub.service) hub.service->Release(ad);
}

void Ads::PostLocal(AdNotification notification) { State().local.push_back(std::move(notification)); }

}  // namespace platform
