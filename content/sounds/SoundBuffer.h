#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace NALVEX::Gumbrawl {

/// Mono float samples being composed into one clip. Times are real seconds from the buffer's
/// start, frequencies Hz. A buffer that loops adds with `wrap`: what would run past the end
/// comes in again at the start, so the last sample leads into the first without a seam.
class SoundBuffer {
 public:
  /// One sine voice: a damped, optionally gliding partial.
  struct Partial {
    float frequency = 440.f;
    /// Reached at the end of `seconds`, on an exponential glide; 0 keeps `frequency`.
    float endFrequency = 0.f;
    float amplitude = 1.f;
    float start = 0.f;
    /// Longest it sounds; it also stops once it has decayed to silence.
    float seconds = 1.f;
    /// Linear rise at the onset (0 in `attack` and `release`: none, for loops).
    float attack = 0.002f;
    /// Time constant of the exponential fall; 0: none.
    float decay = 0.f;
    /// Linear fall to silence at the end of `seconds`.
    float release = 0.003f;
    /// Where the sine starts, in cycles (0: rising from zero).
    float phase = 0.f;
  };

  /// A silent buffer of `seconds` (at least one sample).
  SoundBuffer(int sampleRate, double seconds);
  /// How many samples a buffer of `seconds` holds: a recipe's length without making it.
  static std::size_t SizeFor(int sampleRate, double seconds);

  int SampleRate() const { return sampleRate; }
  std::size_t Size() const { return samples.size(); }
  std::vector<float>& Samples() { return samples; }
  const std::vector<float>& Samples() const { return samples; }
  /// The sample index of `seconds`, clamped to the buffer.
  std::size_t Index(double seconds) const;

  /// Adds `part` x `gain` from `at` on; samples past the end are dropped, or wrapped (and so is an
  /// `at` past the end).
  void Add(std::span<const float> part, double at, float gain = 1.f, bool wrap = false);
  /// Adds one partial; partials at or above 0.45 x the rate (they would alias) add nothing.
  void AddPartial(const Partial& partial, bool wrap = false);

  /// The largest absolute sample.
  float Peak() const;
  /// Scales the buffer so its peak is `peak` (a silent buffer stays silent).
  void Normalize(float peak);
  /// Scales the buffer so its RMS is `rms`, or less where its peak would pass `peak`: loops of
  /// one family then sit at one loudness (a silent buffer stays silent).
  void Loudness(float rms, float peak);
  /// White noise in [-1, 1) from platform::AudioSynth's own generator: a seed fixes the samples,
  /// and the game's random sequence is never drawn.
  static std::vector<float> Noise(int sampleRate, double seconds, std::uint32_t seed);
  /// tanh saturation by `drive`, rescaled so a full-scale sample stays at full scale.
  void Saturate(float drive);
  /// Linear fade from silence over the first `seconds`.
  void FadeIn(double seconds);
  /// Linear fade to silence over the last `seconds`.
  void FadeOut(double seconds);

 private:
  int sampleRate;
  std::vector<float> samples;
};

}  // namespace NALVEX::Gumbrawl
