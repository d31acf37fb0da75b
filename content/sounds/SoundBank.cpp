/*
 * Maps each sound role to a GameSounds name and fetches its clip through GameSounds::Get. Nothing
 * is cached here, so every call looks its names up again; single roles return one shared pointer,
 * families a new vector of them.
 */
#include "sounds/SoundBank.h"

#include <span>
#include <string_view>

#include "platform/core/Assert.h"
#include "sounds/GameSounds.h"

namespace NALVEX::Gumbrawl {

namespace {

using Clip = std::shared_ptr<const platform::AudioClip>;

// Clip i belongs to names[i], so the order of the name list is the order callers index by; an
// empty list gives an empty vector.
std::vector<Clip> All(std::span<const std::string_view> names) {
  std::vector<Clip> clips;
  for (std::string_view name : names) clips.push_back(GameSounds::Get(name));
  return clips;
}

}  // namespace

std::vector<Clip> SoundBank::Punches() { return All(GameSounds::kPunches); }
std::vector<Clip> SoundBank::Swords() { return All(GameSounds::kBlades); }
Clip SoundBank::Win() { return GameSounds::Get(GameSounds::kWin); }
Clip SoundBank::Lose() { return GameSounds::Get(GameSounds::kLose); }
Clip SoundBank::ItemUnlock() { return GameSounds::Get(GameSounds::kUnlock); }

Clip SoundBank::Button(int index) {
  // The bound follows kButtons, but the message spells out 0..4, so resizing that array means
  // editing the text too.
  PLATFORM_ASSERT(index >= 0 && index < static_cast<int>(GameSounds::kButtons.size()),
                  "SoundBank::Button: index is 0..4");
  // The cast must follow the check: -1 would become a huge std::size_t.
  return GameSounds::Get(GameSounds::kButtons[static_cast<std::size_t>(index)]);
}

Clip SoundBank::RageLoop() { return GameSounds::Get(GameSounds::kRageLoop); }
Clip SoundBank::WarningCue() { return GameSounds::Get(GameSounds::kWarningCue); }
Clip SoundBank::MenuMusic() { return GameSounds::Get(GameSounds::kMusicMenu); }
Clip SoundBank::FightMusic() { return GameSounds::Get(GameSounds::kMusicFight); }
Clip SoundBank::BossMusic() { return GameSounds::Get(GameSounds::kMusicBoss); }
std::vector<Clip> SoundBank::Ambience() {
  std::vector<Clip> clips;
  // Order carries meaning here, as callers pick the loop by level: entry 0 of kAmbience serves the
  // first arena.
  for (std::string_view name : GameSounds::kAmbience) clips.push_back(GameSounds::Get(name));
  return clips;
}
Clip SoundBank::Coin() { return GameSounds::Get(GameSounds::kCoins); }

}  // namespace NALVEX::Gumbrawl
