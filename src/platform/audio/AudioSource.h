#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioVoice.h"
#include "platform/scene/Component.h"

namespace platform {

/// A sound player. What it plays and where it is in each clip live here, in the engine, so
/// IsPlaying answers the same with or without a sound device. Positions advance by real
/// seconds times `pitch` at the start of every frame: the global time scale (slow motion, 0)
/// never slows a sound. The global audio pause (AudioSystem::SetPaused) silences the device
/// and holds every position, and the player still counts as playing.
///
/// A copy of a template player copies the settings, not what it plays. Disabling the player
/// or its object stops it.
class AudioSource : public Component {
 public:
  /// What Play starts; changing it leaves a sound already playing alone until the next Play.
  std::shared_ptr<const AudioClip> clip;
  /// Linear volume 0..1 (clamped when used), read every frame.
  float volume = 1.f;
  /// Playback rate of every sound of this player, read every frame; below 0 counts as 0.
  float pitch = 1.f;
  /// Whether the clip started by Play repeats (read every frame); one-shots never repeat.
  bool loop = false;
  /// Silences the player without stopping it (it still counts as playing).
  bool mute = false;
  /// 0 most important .. 256 least (clamped); when voices run short the least go unheard.
  int priority = 128;
  /// Which mix's volume (AudioSystem::SetBusVolume) scales this player; read every frame.
  AudioBus bus = AudioBus::Effects;
  /// Plays `clip` whenever the player becomes enabled on an active object.
  bool playOnAwake = false;

  // Play and PlayOneShot are logged and ignored without a clip or when not active and enabled.
  /// Starts `clip` from its beginning now (a playing one restarts; one-shots go on).
  void Play();
  /// Plays `oneShot` once over whatever plays, at volume x `volumeScale` (>= 0), until it ends.
  void PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1.f);
  /// Stops the clip and every one-shot.
  void Stop();
  /// Holds every sound of this player where it is; it does not count as playing until UnPause.
  void Pause();
  void UnPause();
  /// True while the clip or a one-shot has not ended and the player is not paused by Pause.
  bool IsPlaying() const;
  /// True between Pause and UnPause (or the next Play / Stop).
  bool IsPaused() const { return playback.paused; }
  /// Real seconds (at pitch 1) into the clip started by Play; 0 when it is not playing.
  float Time() const;
  /// Moves the playing clip to `seconds` (clamped into it); ignored when it is not playing.
  void SetTime(float seconds);
  /// One-shots still sounding.
  std::size_t OneShotCount() const { return playback.oneShots.size(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;

  struct Voice {
    std::uint64_t id = 0;
    std::shared_ptr<const AudioClip> clip;
    double position = 0.0;
    float volumeScale = 1.f;
    std::uint64_t startFrame = 0;
  };
  static constexpr std::size_t kOneShotRoom = 4;  // one-shots with room made at enable
  // What plays is never copied: a copy of a template starts silent.
  struct Playback {
    std::optional<Voice> main;
    std::vector<Voice> oneShots;
    bool paused = false;
    Playback() = default;
    Playback(const Playback&) {}
    Playback& operator=(const Playback&) { return *this; }
  };

  bool CanPlay(const char* operation, const AudioClip* withClip) const;
  Voice NewVoice(std::shared_ptr<const AudioClip> voiceClip, float volumeScale) const;
  /// Moves every sound on by `realSeconds` x pitch; sounds started in `frame` stay at their start.
  void Advance(double realSeconds, std::uint64_t frame);
  void AppendVoices(std::vector<AudioVoice>& out, float busVolume) const;

  Playback playback;
};

}  // namespace platform
