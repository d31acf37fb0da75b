#pragma once
#include <cstddef>
#include <vector>

namespace NALVEX::Gumbrawl {

/// The arenas' ambience: quiet beds of noise and a few small sounds, one per level of the
/// roster, each an exactly periodic loop of kSeconds at kSampleRate (the noise is the loop's
/// own, its filters run two laps, every swell makes whole cycles and every call wraps).
class AmbienceRecipes {
 public:
  static constexpr int kSampleRate = 22050;
  static constexpr double kSeconds = 6.0;
  static constexpr int kArenas = 4;

  /// Level 0, the harbour: water lapping in slow swells, a far gull now and then.
  static std::vector<float> Harbour();
  /// Level 1, the bazaar: a murmuring crowd and the odd clink of a stall.
  static std::vector<float> Bazaar();
  /// Level 2, the neon alley: steady rain, drips and the hum of the signs.
  static std::vector<float> Neon();
  /// Level 3, the rooftop: gusting wind over the rumble of the city below.
  static std::vector<float> Rooftop();
  /// How many samples each bed above makes, known without making one.
  static std::size_t LoopSize();
};

}  // namespace NALVEX::Gumbrawl
