/*
 * Picks the music and ambience a scene should hear from the state of its match, and fades two
 * independent layers toward them. OnStart begins both layers silent; OnUpdate then asks again each
 * frame and moves their levels, so the match never has to announce a change.
 */
#include "menus/MusicPlayer.h"

#include <algorithm>

#include "match/GameController.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Clock.h"

namespace NALVEX::Gumbrawl {

// A finished game or an open menu wins over a wave in progress. With 5 waves, index 4 gives Boss
// and index 3 gives Fight; a level without waves gives Fight.
MusicPlayer::Track MusicPlayer::Wanted() const {
  const GameController* game = match.Get();
  if (!game || game->isGameOver) return Track::Menu;
  if (game->menu && game->menu->ActiveInHierarchy()) return Track::Menu;
  const auto waves = game->CurrentLevel().waves.size();
  const bool bossWave = waves > 0 && game->SubLevelIndex() == static_cast<int>(waves) - 1;
  return bossWave ? Track::Boss : Track::Fight;
}

std::shared_ptr<const platform::AudioClip> MusicPlayer::WantedAmbience() const {
  const GameController* game = match.Get();
  if (!game) return nullptr;
  const int level = game->LevelIndex();
  if (level < 0 || static_cast<std::size_t>(level) >= ambience.size()) return nullptr;
  return ambience[static_cast<std::size_t>(level)];
}

const std::shared_ptr<const platform::AudioClip>& MusicPlayer::ClipOf(Track track) const {
  static const std::shared_ptr<const platform::AudioClip> none;
  switch (track) {
    case Track::Menu: return menuMusic;
    case Track::Fight: return fightMusic;
    case Track::Boss: return bossMusic;
    case Track::None: break;
  }
  return none;
}

// Leaves level alone: a new layer is at 0 and Step calls this only at 0, so the zero volume agrees
// with it.
void MusicPlayer::Layer::Start(platform::AudioSource& source, std::shared_ptr<const platform::AudioClip> next) {
  clip = std::move(next);
  source.clip = clip;
  source.loop = true;
  source.volume = 0.f;
  if (clip)
    source.Play();
  else
    source.Stop();
}

// Clips are compared by pointer, so returning to the playing clip mid-fade raises the level again
// without a restart. The clamp to exactly 0 lets the equality test trigger the switch.
bool MusicPlayer::Layer::Step(platform::AudioSource& source, const std::shared_ptr<const platform::AudioClip>& wanted,
                              float volume, float step) {
  bool switched = false;
  if (wanted != clip) {
    level = std::max(0.f, level - step);
    if (level == 0.f) {
      Start(source, wanted);
      switched = true;
    }
  } else {
    level = std::min(1.f, level + step);
  }
  source.volume = volume * level;
  return switched;
}

void MusicPlayer::OnStart() {
  if (!player) platform::Log::Write("MusicPlayer on '" + Object().Name() + "' has no sound player; no music");
  // The first loops start at their top, faded in like any other change.
  playing = Wanted();
  if (player) music.Start(*player, ClipOf(playing));
  if (ambiencePlayer) bed.Start(*ambiencePlayer, WantedAmbience());
}

void MusicPlayer::OnUpdate() {
  const float step = platform::Time::unscaledDeltaTime() / kFadeSeconds;
  if (player) {
    const Track wanted = Wanted();
    // Until the switch happens, Playing() still names the loop that is fading out.
    if (music.Step(*player, ClipOf(wanted), volume, step)) playing = wanted;
  }
  if (ambiencePlayer) bed.Step(*ambiencePlayer, WantedAmbience(), ambienceVolume, step);
}

}  // namespace NALVEX::Gumbrawl
