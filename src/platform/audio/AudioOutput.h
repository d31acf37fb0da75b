#pragma once
#include <span>

#include "platform/audio/AudioVoice.h"

namespace platform {

/// The seam to a sound device. The engine's model decides what plays (AudioSource,
/// AudioSystem); an output only mirrors it. Implementations: OpenALAudioOutput (desktop),
/// NullAudioOutput (headless). Main thread only.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;

  /// Opens the device; false means audio off: the output stays inert and every call is a no-op.
  virtual bool Start() = 0;
  /// Releases every voice, clip buffer and the device; Start may open it again.
  virtual void Stop() = 0;
  /// True between a successful Start and Stop.
  virtual bool IsOn() const = 0;
  /// Makes the device play exactly `voices` (called once a frame, sorted most important
  /// first): new ids start at their position, known ids take the new gain, pitch, loop and
  /// pause, missing ids stop. Voices past the device's capacity stay silent.
  virtual void Submit(std::span<const AudioVoice> voices) = 0;
  /// The global audio pause: silence with every voice and its position kept.
  virtual void SetPaused(bool paused) = 0;
};

}  // namespace platform
