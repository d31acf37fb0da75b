#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform {

/// A named, immutable mono sound shared by every player that holds it. Made by FromSamples,
/// FromInt16 or the AudioSynth helpers; lives while a player, a voice or the registry holds it.
class AudioClip {
 public:
  /// Lowest and highest accepted sample rates, in samples per second.
  static constexpr int kMinSampleRate = 1000;
  static constexpr int kMaxSampleRate = 192000;

  // Both makers return nullptr and log a line naming the clip for an empty buffer, a rate
  // outside the accepted range or a non-finite sample.
  /// A clip of float samples in [-1, 1] (louder ones are clipped on output), shared while held.
  static std::shared_ptr<const AudioClip> FromSamples(std::string name, int sampleRate,
                                                      std::vector<float> samples);
  /// A clip of signed 16-bit samples, shared while held.
  static std::shared_ptr<const AudioClip> FromInt16(std::string name, int sampleRate,
                                                    std::span<const std::int16_t> samples);

  const std::string& Name() const { return name; }
  /// Samples per second.
  int SampleRate() const { return sampleRate; }
  std::size_t SampleCount() const { return samples.size(); }
  /// Real seconds the clip lasts at pitch 1.
  double Length() const { return static_cast<double>(samples.size()) / sampleRate; }
  const std::vector<float>& Samples() const { return samples; }
  /// Unique for the process's life (clips never share one); outputs key their buffers by it.
  std::uint64_t Serial() const { return serial; }

  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

 private:
  AudioClip(std::string name, int sampleRate, std::vector<float> samples);

  std::string name;
  int sampleRate;
  std::vector<float> samples;
  std::uint64_t serial;
};

}  // namespace platform
