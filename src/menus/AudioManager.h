#pragma once
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Button.h"

namespace NALVEX::Gumbrawl {

/// The game's shared sounds and the sound switch of one scene. Sound on or off lives only in
/// the global audio pause (on = lifted) and the stored "Sound" (1 on, anything else off; 1
/// when absent); the manager keeps no flag of its own. Fields other than `instance` are
/// scene values, and must be set before the manager's object is activated: creation applies
/// the stored switch to the two buttons.
class AudioManager : public platform::Component {
 public:
  /// The sound manager of the running scene, set when it is created; empty once destroyed.
  static inline platform::Ref<AudioManager> instance;

  /// Blow sounds; fighters draw one at random for each attack (at least one clip).
  std::vector<std::shared_ptr<const platform::AudioClip>> attackAudioClips;
  /// Blade sounds for an enemy's "Melee" attack (at least one clip).
  std::vector<std::shared_ptr<const platform::AudioClip>> swordAudioClips;
  platform::Ref<platform::AudioSource> winAudio;
  platform::Ref<platform::AudioSource> loseAudio;
  platform::Ref<platform::AudioSource> itemUnlock;
  platform::Ref<platform::AudioSource> btn1;
  platform::Ref<platform::AudioSource> btn2;
  platform::Ref<platform::AudioSource> btn3;
  platform::Ref<platform::AudioSource> btn4;
  platform::Ref<platform::AudioSource> btn5;
  /// Shown while sound is on.
  platform::Ref<platform::Button> soundOnButton;
  /// Shown while sound is off.
  platform::Ref<platform::Button> soundOffButton;

  AudioManager();

  /// Switches sound off if the global audio pause is lifted, else on, and stores "Sound"
  /// (1 or 0, not flushed). Bound to the two sound buttons.
  void ToggleSound();
  /// Each plays its sound player's clip from its beginning.
  void PlayWinSound();
  void PlayLoseSound();
  void PlayItemUnlockSound();
  /// Plays button sound `index` (0..4: `btn1`..`btn5`); any other index does nothing.
  void PlayButtonSound(int index);

 protected:
  void OnCreate() override;

 private:
  /// Applies the stored "Sound" to the global audio pause and the two buttons.
  void CheckSound();
  void ShowSoundOn(bool on);
  static void PlayFromStart(const platform::Ref<platform::AudioSource>& player, const char* field);
};

}  // namespace NALVEX::Gumbrawl
