#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioVoice.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneService.h"

namespace platform {

class AudioSource;

/// The audio of one scene, made on first use by Scene::Service, plus the state that outlives
/// scenes: the global audio pause and the output device (process-wide, main thread only).
///
/// Each frame it moves every enabled player's sounds on at the platform-events step (real
/// seconds; nothing moves while the global pause is on) and, at the frame's last step, hands
/// the scene's voices to the output sorted by priority, then oldest first. Held frames
/// (Engine::AddFrameHold) pause the device and leave the sounds where they are.
class AudioSystem : public SceneService {
 public:
  explicit AudioSystem(Scene& scene);
  /// Silences this scene's voices on the output.
  ~AudioSystem() override;

  // The pause is process-wide and starts lifted; tests that depend on it set it in their fixture.
  /// Sets or lifts the global audio pause at once: silent device, players playing, positions held.
  static void SetPaused(bool paused);
  static bool IsPaused();
  /// Quiets the device until the next frame that runs, whatever the global pause says; the
  /// frame gives it back the player's state. Held frames do this; so does a front end that
  /// stops running frames (a minimised window, as a phone app in the background).
  static void HoldDevice();

  /// Installs and starts the device (nullptr: none; the model runs the same); the old one is destroyed.
  static void SetOutput(std::unique_ptr<AudioOutput> output);
  /// The installed device, or nullptr; owned by the audio system until replaced.
  static AudioOutput* Output();

  /// Scales every player of `bus` in this scene (clamped to 0..1; 1 until set). It belongs to
  /// the scene: the next scene starts at 1 again until its code sets it.
  void SetBusVolume(AudioBus bus, float volume);
  float BusVolume(AudioBus bus) const { return busVolumes[static_cast<int>(bus)]; }
  /// This scene's voices as last handed to the output (end of the previous frame).
  const std::vector<AudioVoice>& Voices() const { return voices; }

  void Step(FrameStep step) override;

 private:
  friend class AudioSource;

  static std::uint64_t NextVoiceId();
  void Add(AudioSource& source);
  void Remove(AudioSource& source);

  std::vector<Ref<AudioSource>> sources;
  std::vector<AudioVoice> voices;
  float busVolumes[kAudioBusCount] = {1.f, 1.f};
};

}  // namespace platform
