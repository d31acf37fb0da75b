#pragma once
#include <array>
#include <memory>
#include <string_view>

#include "platform/audio/AudioClip.h"

namespace NALVEX::Gumbrawl {

/// The game's sounds by the names RegisterGameSounds gives them in platform::AudioClipRegistry:
/// mono clips at kSampleRate, made in code (SoundRecipes); lengths are real seconds at pitch 1.
class GameSounds {
 public:
  static constexpr int kSampleRate = 22050;

  /// Blows of fists and feet, each under 0.4 s: the `attackAudioClips` of the sound manager.
  static constexpr std::array<std::string_view, 4> kPunches{"punch_0", "punch_1", "punch_2", "punch_3"};
  /// Blade swishes with a ring, each under 0.4 s: the `swordAudioClips` of an enemy's "Melee".
  static constexpr std::array<std::string_view, 3> kBlades{"blade_0", "blade_1", "blade_2"};
  /// Button sounds 0..4, for the sound players `btn1`..`btn5`.
  static constexpr std::array<std::string_view, 5> kButtons{"button_0", "button_1", "button_2", "button_3",
                                                            "button_4"};
  /// A 0.6 s loop of coin pings for the wallet's coin player, whose pitch the score board raises.
  static constexpr std::string_view kCoins = "coins";
  static constexpr std::string_view kWin = "win";
  static constexpr std::string_view kLose = "lose";
  /// An item bought in the wardrobe.
  static constexpr std::string_view kUnlock = "unlock";
  /// A 2 s seamless loop for the player's rage, played looping for as long as rage lasts.
  static constexpr std::string_view kRageLoop = "rage_loop";
  /// The optional cue of an enemy's warning sign, 0.32 s.
  static constexpr std::string_view kWarningCue = "warning_cue";
  /// Music loops of four bars (MusicRecipes): the menus, a wave, a boss wave.
  static constexpr std::string_view kMusicMenu = "music_menu";
  static constexpr std::string_view kMusicFight = "music_fight";
  static constexpr std::string_view kMusicBoss = "music_boss";
  /// The arenas' ambience loops (AmbienceRecipes), by level: harbour, bazaar, neon alley, rooftop.
  static constexpr std::array<std::string_view, 4> kAmbience{"ambience_0", "ambience_1", "ambience_2", "ambience_3"};

  /// Every name above, each once.
  static constexpr std::array<std::string_view, 25> kAll{
      "punch_0",    "punch_1",    "punch_2",    "punch_3",    "blade_0",     "blade_1",    "blade_2",
      "button_0",   "button_1",   "button_2",   "button_3",   "button_4",    "coins",      "win",
      "lose",       "unlock",     "rage_loop",  "music_menu", "music_fight", "music_boss", "ambience_0",
      "ambience_1", "ambience_2", "ambience_3", "warning_cue"};
  /// The names of the clips made to be played looping: their last sample leads into the first.
  static constexpr std::array<std::string_view, 9> kLoops{kCoins,        kRageLoop,    kMusicMenu,
                                                          kMusicFight,   kMusicBoss,   kAmbience[0],
                                                          kAmbience[1],  kAmbience[2], kAmbience[3]};
  /// The music loops alone.
  static constexpr std::array<std::string_view, 3> kMusic{kMusicMenu, kMusicFight, kMusicBoss};

  /// A new clip of `name` whose samples are made when first read (a device playing it: a few ms);
  /// its length is exact at once. nullptr and a log line for a name not in kAll.
  static std::shared_ptr<const platform::AudioClip> Synthesize(std::string_view name);
  /// The registered clip `name`; registers the game's sounds first when it is missing, so scenes
  /// built without the start-up call still sound. nullptr (logged) for a name that is not a game sound.
  static std::shared_ptr<const platform::AudioClip> Get(std::string_view name);
};

/// Start-up: registers each game sound not yet in platform::AudioClipRegistry under its GameSounds
/// name, deferred (see Synthesize: no samples are made until a device reads them; clips live for
/// the process). Main thread.
void RegisterGameSounds();

}  // namespace NALVEX::Gumbrawl
