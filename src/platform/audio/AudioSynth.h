#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace platform {

/// Procedural clips: tones and noise with an envelope, joined or mixed. Placeholder sounds
/// and tests use them; they never draw from the game's random generator.
class AudioSynth {
 public:
  enum class Wave { Sine, Square, Triangle, Noise };

  struct Tone {
    Wave wave = Wave::Sine;
    /// Hz at the start (ignored by Noise).
    float frequency = 440.f;
    /// Hz at the end, swept linearly; 0 keeps `frequency`.
    float endFrequency = 0.f;
    /// Length in real seconds.
    float seconds = 0.25f;
    /// Peak level, 0..1.
    float amplitude = 0.5f;
    /// Seconds of linear rise at the start.
    float attack = 0.005f;
    /// Time constant in seconds of an exponential fall over the whole tone; 0: none.
    float decay = 0.f;
    /// Seconds of linear fall to silence at the end.
    float release = 0.02f;
    int sampleRate = 22050;
    /// Noise: the same seed gives the same samples.
    std::uint32_t seed = 1;
  };

  /// The samples of `tone` (empty when its length is not positive).
  static std::vector<float> Samples(const Tone& tone);
  /// A clip of `tone`; nullptr (logged) when it has no samples or a bad rate.
  static std::shared_ptr<const AudioClip> Make(std::string name, const Tone& tone);
  // Sequence and Mix return nullptr (logged) if no clip is given, one is null or the rates differ.
  /// The clips one after another.
  static std::shared_ptr<const AudioClip> Sequence(std::string name,
                                                   std::span<const std::shared_ptr<const AudioClip>> parts);
  /// The clips summed sample by sample, as long as the longest, clipped to [-1, 1].
  static std::shared_ptr<const AudioClip> Mix(std::string name,
                                              std::span<const std::shared_ptr<const AudioClip>> parts);
};

}  // namespace platform
