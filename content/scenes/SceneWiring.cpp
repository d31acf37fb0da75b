/*
 * Builds the objects that play a scene's sound and leaves them fully filled in for the caller.
 * AddAudioManager hangs its one-shot players as children of the manager's object, using
 * SoundPlayer for each, and then stores handles to them in the manager. AddMusic does the same
 * with two sources, one on the music object and one on a child. ClickSound works from the button's
 * side and only records which click the button should have.
 */
#include "scenes/SceneWiring.h"

#include "menus/AudioManager.h"
#include "menus/AudioPlayer.h"
#include "menus/MusicPlayer.h"
#include "match/GameController.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "sounds/SoundBank.h"

namespace NALVEX::Gumbrawl::SceneWiring {

void ClickSound(const platform::Ref<platform::Button>& button, int index) {
  // An empty handle is skipped, so a scene can pass a button it does not have.
  if (button) button->Object().AddComponent<AudioPlayer>().index = index;
}

platform::AudioSource& SoundPlayer(platform::Scene& scene, platform::SceneObject& parent, const std::string& name,
                                   std::shared_ptr<const platform::AudioClip> clip) {
  // The new object belongs to the scene and sits under the parent's transform; the caller gets
  // only a reference to its source.
  auto& player = scene.CreateObject(name, &parent.GetTransform()).AddComponent<platform::AudioSource>();
  player.clip = std::move(clip);
  return player;
}

AudioManager& AddAudioManager(platform::Scene& scene, platform::Transform* root,
                              const platform::Ref<platform::Button>& soundOn,
                              const platform::Ref<platform::Button>& soundOff) {
  platform::SceneObject& object = scene.CreateObject("AudioManager", root);
  auto& audio = object.AddComponent<AudioManager>();
  audio.attackAudioClips = SoundBank::Punches();
  audio.swordAudioClips = SoundBank::Swords();
  audio.winAudio = SoundPlayer(scene, object, "WinAudio", SoundBank::Win());
  audio.loseAudio = SoundPlayer(scene, object, "LoseAudio", SoundBank::Lose());
  audio.itemUnlock = SoundPlayer(scene, object, "ItemUnlockAudio", SoundBank::ItemUnlock());
  // Listing the five handles lets one loop fill them: at i = 0, btn1 gets Button(0) on a child
  // named "ButtonAudio1", and at i = 4, btn5 gets Button(4) on "ButtonAudio5".
  platform::Ref<platform::AudioSource>* buttons[] = {&audio.btn1, &audio.btn2, &audio.btn3, &audio.btn4, &audio.btn5};
  for (int i = 0; i < 5; ++i)
    *buttons[i] = SoundPlayer(scene, object, "ButtonAudio" + std::to_string(i + 1), SoundBank::Button(i));
  audio.soundOnButton = soundOn;
  audio.soundOffButton = soundOff;
  return audio;
}

MusicPlayer& AddMusic(platform::Scene& scene, platform::Transform* root, GameController* match) {
  platform::SceneObject& object = scene.CreateObject("Music", root);
  auto& source = object.AddComponent<platform::AudioSource>();
  // Music is the one sound that must never drop out when many blows ask for voices at once.
  source.priority = 0;
  source.bus = platform::AudioBus::Music;
  auto& bed = scene.CreateObject("Ambience", &object.GetTransform()).AddComponent<platform::AudioSource>();
  bed.priority = 1;
  // The arena's bed is background like the music: the music volume sets both.
  bed.bus = platform::AudioBus::Music;
  auto& music = object.AddComponent<MusicPlayer>();
  music.menuMusic = SoundBank::MenuMusic();
  music.fightMusic = SoundBank::FightMusic();
  music.bossMusic = SoundBank::BossMusic();
  music.ambience = SoundBank::Ambience();
  music.player = source;
  music.ambiencePlayer = bed;
  // Without a match the handle keeps its default.
  if (match) music.match = *match;
  return music;
}

}  // namespace NALVEX::Gumbrawl::SceneWiring
