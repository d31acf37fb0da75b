#pragma once

namespace platform {

/// The full-screen advertisement formats the ad service serves. Banners are not served:
/// the game's banner code does nothing.
enum class AdFormat {
  Interstitial,  // shown between screens; pays nothing
  Rewarded,      // pays its reward when watched to the end
};

/// "Interstitial" or "Rewarded", for logs and dumps.
constexpr const char* AdFormatName(AdFormat format) {
  return format == AdFormat::Interstitial ? "Interstitial" : "Rewarded";
}

}  // namespace platform
