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
  // Called once a frame with the voices sorted most important first: new ids start at their
  // position, known ids take the new gain, pitch, loop and pause, missing ids stop.
  /// Makes the device play exactly `voices` (those past its capacity stay silent) until the next call.
  virtual void Submit(std::span<const AudioVoice> voices) = 0;
  /// The global audio pause: silence with every voice and its position kept.
  virtual void SetPaused(bool paused) = 0;
};

}  // namespace platform
