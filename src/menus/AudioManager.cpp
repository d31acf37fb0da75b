/*
 * Keeps the global audio pause, the two sound buttons and the stored "Sound" value in step, and
 * plays the shared sounds. At creation the stored value decides the pause and the buttons; on a
 * toggle the pause decides, and the buttons and the stored value follow.
 */
#include "menus/AudioManager.h"

#include <string>

#include "match/PlayerPrefsKey.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/KillPoint.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace NALVEX::Gumbrawl {

namespace {
constexpr int kSoundOn = 1;
constexpr int kSoundOff = 0;

void SetShown(const platform::Ref<platform::Button>& button, bool shown) {
  if (button) button->Object().SetActive(shown);
}
}  // namespace

AudioManager::AudioManager() { RegisterCall("ToggleSound", &AudioManager::ToggleSound); }

void AudioManager::OnCreate() {
  instance = this;
  CheckSound();
}

void AudioManager::CheckSound() {
  const int sound = platform::Engine::Current().GetSettings().GetInt(PlayerPrefsKey::Sound, kSoundOn);
  // Only 1 counts as on: a stored 2 pauses the audio, while an absent key reads 1 and lifts the
  // pause.
  const bool on = sound == kSoundOn;
  platform::AudioSystem::SetPaused(!on);
  ShowSoundOn(on);
}

void AudioManager::ToggleSound() {
  const platform::KillPoint::Scope killPoint("sound-switch");
  // Decided on the pause itself, not the stored value: an advertisement may have set it.
  const bool on = platform::AudioSystem::IsPaused();
  // `on` is the state being switched to: if the audio was paused, `on` is true, the pause is
  // lifted and 1 is stored.
  platform::AudioSystem::SetPaused(!on);
  ShowSoundOn(on);
  // Flushed at once: a game killed after the switch must come back with it as the player left it.
  platform::Settings& store = platform::Engine::Current().GetSettings();
  store.SetInt(PlayerPrefsKey::Sound, on ? kSoundOn : kSoundOff);
  store.Save();
}

void AudioManager::ShowSoundOn(bool on) {
  SetShown(soundOnButton, on);
  SetShown(soundOffButton, !on);
}

void AudioManager::PlayWinSound() { PlayFromStart(winAudio, "winAudio"); }
void AudioManager::PlayLoseSound() { PlayFromStart(loseAudio, "loseAudio"); }
void AudioManager::PlayItemUnlockSound() { PlayFromStart(itemUnlock, "itemUnlock"); }

void AudioManager::PlayButtonSound(int index) {
  switch (index) {
    case 0: PlayFromStart(btn1, "btn1"); break;
    case 1: PlayFromStart(btn2, "btn2"); break;
    case 2: PlayFromStart(btn3, "btn3"); break;
    case 3: PlayFromStart(btn4, "btn4"); break;
    case 4: PlayFromStart(btn5, "btn5"); break;
    default: break;
  }
}

// `field` serves only the log line, which names the scene reference that is unset; the sound is
// then skipped.
void AudioManager::PlayFromStart(const platform::Ref<platform::AudioSource>& player, const char* field) {
  if (!player) {
    platform::Log::Write(std::string("AudioManager: ") + field + " is not set in the scene");
    return;
  }
  player->Play();
}

}  // namespace NALVEX::Gumbrawl
