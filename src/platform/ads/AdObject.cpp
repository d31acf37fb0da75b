/*
 * Turns the owner's calls into service requests made under an id from the hub. With no service
 * installed, Load and Show queue a failure there instead, so listeners still hear at the next step
 * and never inside the call. The hub shares the channel and sets its loaded flag when it delivers
 * Loaded.
 */
#include "platform/ads/AdObject.h"

#include <utility>

#include "platform/ads/Ads.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"

namespace platform {

AdObject::AdObject(AdFormat format, std::string unitId)
    : format(format), unitId(std::move(unitId)), channel(std::make_shared<Channel>()) {
  Ads::Attach(Engine::Current());
  id = Ads::Register(channel);
}

AdObject::~AdObject() { Ads::Unregister(id); }

AdObject::Listeners& AdObject::On() { return channel->listeners; }

void AdObject::Load() {
  channel->loaded = false;
  if (AdService* service = Ads::Service()) {
    service->Load(id, format, unitId);
    return;
  }
  Log::Write(std::string("Ads: no ad service is installed; the ") + AdFormatName(format) + " ad of unit '" +
             unitId + "' cannot load");
  Ads::PostLocal({.ad = id,
                  .kind = AdNotification::Kind::FailedToLoad,
                  .error = {AdError::Code::NoService, "no ad service is installed"},
                  .reward = {}});
}

bool AdObject::IsLoaded() const {
  const AdService* service = Ads::Service();
  // Show leaves the flag set, so the service's own state turns this false once the ad is used up.
  return channel->loaded && service && service->IsLoaded(id);
}

void AdObject::Show() {
  if (AdService* service = Ads::Service()) {
    service->Show(id);
    return;
  }
  Ads::PostLocal({.ad = id,
                  .kind = AdNotification::Kind::FailedToShow,
                  .error = {AdError::Code::NoService, "no ad service is installed"},
                  .reward = {}});
}

}  // namespace platform
