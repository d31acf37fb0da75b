#pragma once
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace NALVEX::Gumbrawl {

/// The game's sounds, made in code from tones and noise (platform::AudioSynth), each made once
/// per process and shared. Lengths are real seconds.
class SoundBank {
 public:
  /// Three blows of a fist or foot (about 0.12 s each).
  static const std::vector<std::shared_ptr<const platform::AudioClip>>& Punches();
  /// Two blade swishes for an enemy's "Melee" attack.
  static const std::vector<std::shared_ptr<const platform::AudioClip>>& Swords();
  /// A rising fanfare for a won wave, and a falling one for a lost wave.
  static std::shared_ptr<const platform::AudioClip> Win();
  static std::shared_ptr<const platform::AudioClip> Lose();
  /// The sound of an item bought in the wardrobe.
  static std::shared_ptr<const platform::AudioClip> ItemUnlock();
  /// Button click `index` 0..4 (five pitches).
  static std::shared_ptr<const platform::AudioClip> Button(int index);
  /// A humming loop of 1 s for a player's rage; played looping, it lasts the whole rage.
  static std::shared_ptr<const platform::AudioClip> RageLoop();
  /// A coin's clink, played for every coin that flies on the score board.
  static std::shared_ptr<const platform::AudioClip> Coin();
};

}  // namespace NALVEX::Gumbrawl
