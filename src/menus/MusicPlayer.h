#pragma once
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace NALVEX::Gumbrawl {

class GameController;

/// The music and ambience of a scene, each looping on its own sound player under the effects.
/// Music: the menu loop while menus show (no match, the game scene's menu, the score board),
/// the fight loop during a wave and the boss loop during a boss wave. Ambience: the loop of
/// the match's current level, between waves too; none without a match. A change fades out,
/// starts the next loop from its top and fades in, over real time (slow motion does not drag it).
///
/// It plays like every other sound: the global audio pause (the sound switch, an
/// advertisement) silences it and held frames (an advertisement, a minimised window) hold it.
class MusicPlayer : public platform::Component {
 public:
  enum class Track { None, Menu, Fight, Boss };

  /// Real seconds of each half of a change.
  static constexpr float kFadeSeconds = 0.6f;

  // Scene values ------------------------------------------------------------------------

  std::shared_ptr<const platform::AudioClip> menuMusic;
  std::shared_ptr<const platform::AudioClip> fightMusic;
  std::shared_ptr<const platform::AudioClip> bossMusic;
  /// One loop per level, by level index; a level past the end has none.
  std::vector<std::shared_ptr<const platform::AudioClip>> ambience;
  /// The looping players the music and the ambience play on; their volume is this component's.
  platform::Ref<platform::AudioSource> player;
  platform::Ref<platform::AudioSource> ambiencePlayer;
  /// The match whose waves choose the fight and boss loops and whose level the ambience;
  /// unset: the menu loop and no ambience.
  platform::Ref<GameController> match;
  /// The players' volumes at full level.
  float volume = 0.55f;
  float ambienceVolume = 0.35f;

  MusicPlayer() = default;

  /// The loop the scene calls for now.
  Track Wanted() const;
  /// The loop playing (or fading), None before the first frame.
  Track Playing() const { return playing; }
  /// The ambience the scene calls for now (nullptr: none).
  std::shared_ptr<const platform::AudioClip> WantedAmbience() const;

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  // One looping player that fades from what it plays to what is wanted.
  struct Layer {
    std::shared_ptr<const platform::AudioClip> clip;
    float level = 0.f;
    void Start(platform::AudioSource& source, std::shared_ptr<const platform::AudioClip> next);
    // True when it switched to `wanted` in this step.
    bool Step(platform::AudioSource& source, const std::shared_ptr<const platform::AudioClip>& wanted, float volume,
              float step);
  };

  const std::shared_ptr<const platform::AudioClip>& ClipOf(Track track) const;

  Track playing = Track::None;
  Layer music;
  Layer bed;
};

}  // namespace NALVEX::Gumbrawl
