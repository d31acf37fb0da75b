/*
 * Fills the process-wide audio, OS and advertisement slots for one run and empties them in reverse
 * order on destruction. An OS backend is cleared only if this object installed one.
 */
#include "app/RunDevices.h"

#include "platform/ads/Ads.h"
#include "platform/ads/SimulatedAdService.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioSystem.h"
#include "platform/os/Os.h"
#include "platform/os/OsBackend.h"

namespace NALVEX::Gumbrawl {

// ownsOs is set before the body moves os away, after which the pointer could no longer tell.
RunDevices::RunDevices(std::unique_ptr<platform::AudioOutput> audio, std::unique_ptr<platform::OsBackend> os,
                       const std::string& adAppId, AdClose adClose)
    : ownsOs(os != nullptr) {
  platform::AudioSystem::SetOutput(std::move(audio));
  if (os) platform::Os::SetBackend(std::move(os));
  auto ads = std::make_unique<platform::SimulatedAdService>(platform::SimulatedAdService::Def{.autoClose = adClose == AdClose::Itself});
  ads->Initialize(adAppId);
  platform::Ads::Install(std::move(ads));
}

RunDevices::~RunDevices() {
  platform::Ads::Install(nullptr);
  if (ownsOs) platform::Os::SetBackend(nullptr);
  platform::AudioSystem::SetOutput(nullptr);
}

}  // namespace NALVEX::Gumbrawl
