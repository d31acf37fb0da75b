#pragma once
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace NALVEX::Gumbrawl {

class GameController;

/// The music of a scene, looping on one sound player under the effects: the menu loop while
/// menus show (no match, the game scene's menu, the score board), the fight loop during a
/// wave and the boss loop during a boss wave. A change of track fades out, starts the next
/// loop from its top and fades in, over real time (slow motion does not drag it).
///
/// It plays like every other sound: the global audio pause (the sound switch, an
/// advertisement) silences it and held frames (an advertisement, a minimised window) hold it.
class MusicPlayer : public platform::Component {
 public:
  enum class Track { None, Menu, Fight, Boss };

  /// Real seconds of each half of a change of track.
  static constexpr float kFadeSeconds = 0.6f;

  // Scene values ------------------------------------------------------------------------

  std::shared_ptr<const platform::AudioClip> menuMusic;
  std::shared_ptr<const platform::AudioClip> fightMusic;
  std::shared_ptr<const platform::AudioClip> bossMusic;
  /// The looping player the music plays on; its volume is this component's to set.
  platform::Ref<platform::AudioSource> player;
  /// The match whose waves choose the fight and boss loops; unset: always the menu loop.
  platform::Ref<GameController> match;
  /// The player's volume at full level.
  float volume = 0.55f;

  MusicPlayer() = default;

  /// The loop the scene calls for now.
  Track Wanted() const;
  /// The loop playing (or fading), None before the first frame.
  Track Playing() const { return playing; }
  /// 0..1: where the fade stands.
  float Level() const { return level; }

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  const std::shared_ptr<const platform::AudioClip>& ClipOf(Track track) const;
  void Start(Track track);

  Track playing = Track::None;
  float level = 0.f;
};

}  // namespace NALVEX::Gumbrawl
