/*
 * Ties each sound name to a function that makes its samples and one that tells their count
 * beforehand, and turns these pairs into registered audio clips. Get looks in the shared clip
 * registry first; on a miss it checks the name against the table, has RegisterGameSounds fill the
 * gaps, then looks again. RegisterGameSounds builds its clips through Synthesize, which can also
 * be called alone for a clip that stays out of the registry.
 */
#include "sounds/GameSounds.h"

#include <string>
#include <vector>

#include "platform/audio/AudioClipRegistry.h"
#include "platform/core/Log.h"
#include "sounds/AmbienceRecipes.h"
#include "sounds/MusicRecipes.h"
#include "sounds/SoundRecipes.h"

namespace NALVEX::Gumbrawl {

namespace {

struct Recipe {
  std::string_view name;
  // A plain function pointer, so table entries may be functions or lambdas without captures; a
  // variant number such as the 2 of "punch_2" is therefore written into the lambda.
  std::vector<float> (*make)();
  // Must give the same count as the vector from `make`, because the clip takes its length from
  // here before any sample exists.
  std::size_t (*size)();
};

// In kAll's order; the test checks that every name there has exactly one recipe.
constexpr Recipe kRecipes[] = {
    {"punch_0", [] { return SoundRecipes::Punch(0); }, [] { return SoundRecipes::PunchSize(0); }},
    {"punch_1", [] { return SoundRecipes::Punch(1); }, [] { return SoundRecipes::PunchSize(1); }},
    {"punch_2", [] { return SoundRecipes::Punch(2); }, [] { return SoundRecipes::PunchSize(2); }},
    {"punch_3", [] { return SoundRecipes::Punch(3); }, [] { return SoundRecipes::PunchSize(3); }},
    {"blade_0", [] { return SoundRecipes::Blade(0); }, [] { return SoundRecipes::BladeSize(0); }},
    {"blade_1", [] { return SoundRecipes::Blade(1); }, [] { return SoundRecipes::BladeSize(1); }},
    {"blade_2", [] { return SoundRecipes::Blade(2); }, [] { return SoundRecipes::BladeSize(2); }},
    {"button_0", [] { return SoundRecipes::Button(0); }, [] { return SoundRecipes::ButtonSize(0); }},
    {"button_1", [] { return SoundRecipes::Button(1); }, [] { return SoundRecipes::ButtonSize(1); }},
    {"button_2", [] { return SoundRecipes::Button(2); }, [] { return SoundRecipes::ButtonSize(2); }},
    {"button_3", [] { return SoundRecipes::Button(3); }, [] { return SoundRecipes::ButtonSize(3); }},
    {"button_4", [] { return SoundRecipes::Button(4); }, [] { return SoundRecipes::ButtonSize(4); }},
    {"coins", SoundRecipes::Coins, SoundRecipes::CoinsSize},
    {"win", SoundRecipes::Win, SoundRecipes::WinSize},
    {"lose", SoundRecipes::Lose, SoundRecipes::LoseSize},
    {"unlock", SoundRecipes::Unlock, SoundRecipes::UnlockSize},
    {"rage_loop", SoundRecipes::RageLoop, SoundRecipes::RageLoopSize},
    {"music_menu", MusicRecipes::Menu, [] { return MusicRecipes::LoopSize(MusicRecipes::kMenuBpm); }},
    {"music_fight", MusicRecipes::Fight, [] { return MusicRecipes::LoopSize(MusicRecipes::kFightBpm); }},
    {"music_boss", MusicRecipes::Boss, [] { return MusicRecipes::LoopSize(MusicRecipes::kBossBpm); }},
    {"ambience_0", AmbienceRecipes::Harbour, AmbienceRecipes::LoopSize},
    {"ambience_1", AmbienceRecipes::Bazaar, AmbienceRecipes::LoopSize},
    {"ambience_2", AmbienceRecipes::Neon, AmbienceRecipes::LoopSize},
    {"ambience_3", AmbienceRecipes::Rooftop, AmbienceRecipes::LoopSize},
    {"warning_cue", SoundRecipes::WarningCue, SoundRecipes::WarningCueSize},
};
// Compares counts only, so a misspelt name still compiles.
static_assert(std::size(kRecipes) == GameSounds::kAll.size());
// Clips are labelled with GameSounds::kSampleRate whichever recipe made them. A recipe at 44100
// labelled 22050 would play an octave low and last twice as long.
static_assert(GameSounds::kSampleRate == SoundRecipes::kSampleRate && GameSounds::kSampleRate == MusicRecipes::kSampleRate &&
              GameSounds::kSampleRate == AmbienceRecipes::kSampleRate);
static_assert(GameSounds::kAmbience.size() == AmbienceRecipes::kArenas);

// Exact, case-sensitive match; the pointer leads into the constant table, so it stays valid and is
// not to be freed.
const Recipe* FindRecipe(std::string_view name) {
  for (const Recipe& r : kRecipes)
    if (r.name == name) return &r;
  return nullptr;
}

}  // namespace

std::shared_ptr<const platform::AudioClip> GameSounds::Synthesize(std::string_view name) {
  const Recipe* recipe = FindRecipe(name);
  if (!recipe) {
    platform::Log::Write("GameSounds: no sound is named '" + std::string(name) + "'");
    return nullptr;
  }
  // Deferred: only a device that plays the clip makes its samples; headless runs time clips
  // by their lengths alone.
  return platform::AudioClip::Deferred(std::string(name), kSampleRate, recipe->size(), recipe->make);
}

std::shared_ptr<const platform::AudioClip> GameSounds::Get(std::string_view name) {
  if (auto clip = platform::AudioClipRegistry::Find(name)) return clip;
  // Checked before registering, so an unknown name costs a log line and does not set off
  // registration of the whole table.
  if (!FindRecipe(name)) {
    platform::Log::Write("GameSounds: no sound is named '" + std::string(name) + "'");
    return nullptr;
  }
  RegisterGameSounds();
  return platform::AudioClipRegistry::Find(name);
}

void RegisterGameSounds() {
  // Names already present are skipped, so repeated calls add nothing and a clip registered earlier
  // under the same name is kept.
  for (const Recipe& r : kRecipes)
    if (!platform::AudioClipRegistry::Find(r.name)) platform::AudioClipRegistry::Add(GameSounds::Synthesize(r.name));
}

}  // namespace NALVEX::Gumbrawl
