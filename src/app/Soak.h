#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace NALVEX::Gumbrawl {

/// A long run of the game scene under the bot (`Autoplay`), headless on the fixed step with an
/// in-memory store, counted in waves: what `make soak` runs and `SoakTest` runs briefly. It
/// samples the run as each wave ends (the last fall or the player's), the same moment of every
/// wave, so a scene or a memory that grows wave by wave shows in the samples.
class Soak {
 public:
  struct Def {
    /// Waves to play (won or lost).
    std::uint64_t waves = 10'000;
    std::uint64_t seed = 0;
    /// Real seconds per frame.
    double step = 1.0 / 60.0;
    /// A wave that has not ended after this many frames ends the soak (the bot is stuck).
    std::uint64_t framesPerWaveAtMost = 60 * 60 * 5;
  };

  /// The run as one wave ended.
  struct Sample {
    std::uint64_t waves = 0;      // ended so far
    std::uint64_t wavesWon = 0;
    std::uint64_t frames = 0;
    int levelIndex = 0;           // of the wave that ended
    int subLevelIndex = 0;
    std::size_t objects = 0;      // in the game scene
    std::size_t rssBytes = 0;     // resident memory of the process
    double cpuSeconds = 0.0;      // of the process since the soak began
  };

  struct Result {
    std::uint64_t waves = 0;
    std::uint64_t wavesWon = 0;
    /// Empty when every wave ended; else why the soak stopped.
    std::string error;
  };

  /// Plays `def.waves` waves; `onWave` sees every wave's sample as it ends.
  static Result Run(const Def& def, const std::function<void(const Sample&)>& onWave);

  /// Resident memory of this process in bytes (0 where it cannot be read).
  static std::size_t ResidentBytes();
};

}  // namespace NALVEX::Gumbrawl
