#pragma once
#include <memory>

#include "platform/ads/Ads.h"
#include "platform/ads/SimulatedAdService.h"

// The simulated ad network the scene tests play against: it fills, loads in half a second and
// closes its advertisements by itself after one.
inline void InstallQuickAdNetwork() {
  auto ads = std::make_unique<platform::SimulatedAdService>(platform::SimulatedAdService::Def{
      .mode = platform::SimulatedAdService::Mode::Fill, .loadSeconds = 0.5, .interstitialSeconds = 1.0,
      .rewardedSeconds = 1.0, .autoClose = true});
  ads->Initialize("gumbrawl-test");
  platform::Ads::Install(std::move(ads));
}
