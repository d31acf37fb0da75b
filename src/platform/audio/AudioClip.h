#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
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
  /// A clip whose length is known now and whose samples `render` makes the first time they are
  /// read (a device uploading it), so a run that never plays sound never makes them; everything
  /// that times a clip reads only its length. `render` must return `sampleCount` finite samples
  /// (asserted). Nullptr and a log line for no samples or a bad rate, as above.
  static std::shared_ptr<const AudioClip> Deferred(std::string name, int sampleRate, std::size_t sampleCount,
                                                   std::function<std::vector<float>()> render);

  const std::string& Name() const { return name; }
  /// Samples per second.
  int SampleRate() const { return sampleRate; }
  std::size_t SampleCount() const { return count; }
  /// Real seconds the clip lasts at pitch 1.
  double Length() const { return static_cast<double>(count) / sampleRate; }
  /// The samples, made now if the clip was deferred and they were never read.
  const std::vector<float>& Samples() const {
    if (render) Render();
    return samples;
  }
  /// False while a deferred clip's samples are still unmade.
  bool HasSamples() const { return !render; }
  /// Unique for the process's life (clips never share one); outputs key their buffers by it.
  std::uint64_t Serial() const { return serial; }

  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

 private:
  AudioClip(std::string name, int sampleRate, std::size_t count, std::vector<float> samples,
            std::function<std::vector<float>()> render);
  void Render() const;

  std::string name;
  int sampleRate;
  std::size_t count;
  // Main thread only, like the registry: made once, on first read.
  mutable std::vector<float> samples;
  mutable std::function<std::vector<float>()> render;
  std::uint64_t serial;
};

}  // namespace platform
