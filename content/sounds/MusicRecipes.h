#pragma once
#include <cstddef>
#include <vector>

namespace NALVEX::Gumbrawl {

/// The music: loops of four bars (chords, bass, light percussion) at kSampleRate, exactly
/// periodic (every note and tail wraps round the loop), at one loudness (kRms) with peaks at
/// most kPeak, so the sound player's volume sets them well under the blows and a change of
/// track keeps the level. Same samples on every call.
class MusicRecipes {
 public:
  static constexpr int kSampleRate = 22050;
  static constexpr float kPeak = 0.5f;
  static constexpr float kRms = 0.1f;
  /// Beats per minute of each loop; each divides the rate's minute into whole samples.
  static constexpr int kMenuBpm = 90;
  static constexpr int kFightBpm = 120;
  static constexpr int kBossBpm = 126;
  static constexpr int kBeatsPerLoop = 16;

  /// Calm: soft major-seventh pads, a walking bass, bell arpeggios, a brushed off-beat.
  static std::vector<float> Menu();
  /// Driving minor: kick and snare, eighth-note bass, hats and short chord stabs.
  static std::vector<float> Fight();
  /// Darker and faster: four-on-the-floor, a growling bass, a pulsing lead and a tom fill.
  static std::vector<float> Boss();
  /// How many samples the loop at `bpm` (one of the three above) makes, known without making it.
  static std::size_t LoopSize(int bpm);
};

}  // namespace NALVEX::Gumbrawl
