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
  std::vector<float> (*make)();
};

// In kAll's order; the test checks that every name there has exactly one recipe.
constexpr Recipe kRecipes[] = {
    {"punch_0", [] { return SoundRecipes::Punch(0); }},   {"punch_1", [] { return SoundRecipes::Punch(1); }},
    {"punch_2", [] { return SoundRecipes::Punch(2); }},   {"punch_3", [] { return SoundRecipes::Punch(3); }},
    {"blade_0", [] { return SoundRecipes::Blade(0); }},   {"blade_1", [] { return SoundRecipes::Blade(1); }},
    {"blade_2", [] { return SoundRecipes::Blade(2); }},   {"button_0", [] { return SoundRecipes::Button(0); }},
    {"button_1", [] { return SoundRecipes::Button(1); }}, {"button_2", [] { return SoundRecipes::Button(2); }},
    {"button_3", [] { return SoundRecipes::Button(3); }}, {"button_4", [] { return SoundRecipes::Button(4); }},
    {"coins", SoundRecipes::Coins},                       {"win", SoundRecipes::Win},
    {"lose", SoundRecipes::Lose},                         {"unlock", SoundRecipes::Unlock},
    {"rage_loop", SoundRecipes::RageLoop},               {"music_menu", MusicRecipes::Menu},
    {"music_fight", MusicRecipes::Fight},                 {"music_boss", MusicRecipes::Boss},
    {"ambience_0", AmbienceRecipes::Harbour},             {"ambience_1", AmbienceRecipes::Bazaar},
    {"ambience_2", AmbienceRecipes::Neon},                {"ambience_3", AmbienceRecipes::Rooftop},
};
static_assert(std::size(kRecipes) == GameSounds::kAll.size());
static_assert(GameSounds::kSampleRate == SoundRecipes::kSampleRate && GameSounds::kSampleRate == MusicRecipes::kSampleRate &&
              GameSounds::kSampleRate == AmbienceRecipes::kSampleRate);
static_assert(GameSounds::kAmbience.size() == AmbienceRecipes::kArenas);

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
  return platform::AudioClip::FromSamples(std::string(name), kSampleRate, recipe->make());
}

std::shared_ptr<const platform::AudioClip> GameSounds::Get(std::string_view name) {
  if (auto clip = platform::AudioClipRegistry::Find(name)) return clip;
  if (!FindRecipe(name)) {
    platform::Log::Write("GameSounds: no sound is named '" + std::string(name) + "'");
    return nullptr;
  }
  RegisterGameSounds();
  return platform::AudioClipRegistry::Find(name);
}

void RegisterGameSounds() {
  for (const Recipe& r : kRecipes)
    if (!platform::AudioClipRegistry::Find(r.name)) platform::AudioClipRegistry::Add(GameSounds::Synthesize(r.name));
}

}  // namespace NALVEX::Gumbrawl
