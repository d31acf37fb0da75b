#include "menus/MusicPlayer.h"

#include <algorithm>

#include "match/GameController.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Clock.h"

namespace NALVEX::Gumbrawl {

MusicPlayer::Track MusicPlayer::Wanted() const {
  const GameController* game = match.Get();
  if (!game || game->isGameOver) return Track::Menu;
  if (game->menu && game->menu->ActiveInHierarchy()) return Track::Menu;
  const auto waves = game->CurrentLevel().waves.size();
  const bool bossWave = waves > 0 && game->SubLevelIndex() == static_cast<int>(waves) - 1;
  return bossWave ? Track::Boss : Track::Fight;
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

void MusicPlayer::Start(Track track) {
  playing = track;
  if (!player) return;
  player->clip = ClipOf(track);
  player->loop = true;
  player->volume = 0.f;
  if (player->clip)
    player->Play();
  else
    player->Stop();
}

void MusicPlayer::OnStart() {
  if (!player) {
    platform::Log::Write("MusicPlayer on '" + Object().Name() + "' has no sound player; no music");
    return;
  }
  // The first loop starts at its top, faded in like any other change.
  Start(Wanted());
}

void MusicPlayer::OnUpdate() {
  if (!player) return;
  const float step = platform::Time::unscaledDeltaTime() / kFadeSeconds;
  if (Wanted() != playing) {
    level = std::max(0.f, level - step);
    if (level == 0.f) Start(Wanted());
  } else {
    level = std::min(1.f, level + step);
  }
  player->volume = volume * level;
}

}  // namespace NALVEX::Gumbrawl
