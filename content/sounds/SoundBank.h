#pragma once
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace NALVEX::Gumbrawl {

/// The clips the scenes hand their sound players, by role, read from platform::AudioClipRegistry
/// under the GameSounds names (registering the game's sounds first if start-up has not).
/// The clips are shared and live while a player or the registry holds them.
class SoundBank {
 public:
  /// The four blows (`attackAudioClips`), each under 0.4 s.
  static std::vector<std::shared_ptr<const platform::AudioClip>> Punches();
  /// The three blade swishes (`swordAudioClips`) for an enemy's "Melee" attack.
  static std::vector<std::shared_ptr<const platform::AudioClip>> Swords();
  /// A rising fanfare for a won wave, and a falling one for a lost wave.
  static std::shared_ptr<const platform::AudioClip> Win();
  static std::shared_ptr<const platform::AudioClip> Lose();
  /// The sound of an item bought in the wardrobe.
  static std::shared_ptr<const platform::AudioClip> ItemUnlock();
  /// Button sound `index`, 0..4 (asserted).
  static std::shared_ptr<const platform::AudioClip> Button(int index);
  /// The 2 s rage growl; play it looping, it lasts the whole rage.
  static std::shared_ptr<const platform::AudioClip> RageLoop();
  /// The coin trickle of the score board, a 0.6 s loop.
  static std::shared_ptr<const platform::AudioClip> Coin();
  /// The cue of an enemy's warning sign, for players who asked to hear it.
  static std::shared_ptr<const platform::AudioClip> WarningCue();
  /// The music loops: the menus, a wave, a boss wave.
  static std::shared_ptr<const platform::AudioClip> MenuMusic();
  static std::shared_ptr<const platform::AudioClip> FightMusic();
  static std::shared_ptr<const platform::AudioClip> BossMusic();
  /// The ambience loop of each arena, by level (harbour, bazaar, neon alley, rooftop).
  static std::vector<std::shared_ptr<const platform::AudioClip>> Ambience();
};

}  // namespace NALVEX::Gumbrawl
