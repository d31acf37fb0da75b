#pragma once
#include <cstddef>
#include <vector>

namespace NALVEX::Gumbrawl {

/// How each game sound is made: mono float samples at kSampleRate, peaks below full scale,
/// the same samples on every call (noise comes from fixed seeds, never the game's generator).
/// One-shots start and end on silence; the loops are exactly periodic, last sample into first.
class SoundRecipes {
 public:
  static constexpr int kSampleRate = 22050;
  static constexpr int kPunchVariants = 4;
  static constexpr int kBladeVariants = 3;
  static constexpr int kButtonVariants = 5;

  /// A blow: noise slap and thud over a falling sine body, 0.18..0.32 s. `variant` 0..3.
  static std::vector<float> Punch(int variant);
  /// A blade's swish (swept band of noise) ending in a metallic ring, 0.30..0.38 s. `variant` 0..2.
  static std::vector<float> Blade(int variant);
  /// A 0.6 s loop of bell-like coin pings; resampled faster (pitch up) it trickles faster and brighter.
  static std::vector<float> Coins();
  /// A rising major arpeggio into a ringing chord, 1.45 s.
  static std::vector<float> Win();
  /// A falling minor figure whose last note sags, 1.65 s.
  static std::vector<float> Lose();
  /// An upward sparkle of bell pings and shimmer, 1 s.
  static std::vector<float> Unlock();
  /// A short click or blip, under 0.1 s, each `variant` 0..4 its own kind.
  static std::vector<float> Button(int variant);
  /// A 2 s loop of a low growl that throbs three times a second.
  static std::vector<float> RageLoop();
  /// An enemy about to strike, for ears instead of eyes: two bright, quick falling notes, 0.32 s,
  /// unlike any blow or button.
  static std::vector<float> WarningCue();

  /// How many samples each recipe above makes, known without making them.
  static std::size_t PunchSize(int variant);
  static std::size_t BladeSize(int variant);
  static std::size_t ButtonSize(int variant);
  static std::size_t CoinsSize();
  static std::size_t WinSize();
  static std::size_t LoseSize();
  static std::size_t UnlockSize();
  static std::size_t RageLoopSize();
  static std::size_t WarningCueSize();
};

}  // namespace NALVEX::Gumbrawl
