#include "sounds/SoundBuffer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "platform/audio/AudioSynth.h"

namespace NALVEX::Gumbrawl {

namespace {
// Below this a decaying partial is inaudible (-100 dB) and stops costing time.
constexpr double kSilence = 1e-5;
}  // namespace

SoundBuffer::SoundBuffer(int sampleRate, double seconds) : sampleRate(sampleRate), samples(SizeFor(sampleRate, seconds)) {}

std::size_t SoundBuffer::SizeFor(int sampleRate, double seconds) {
  return std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(seconds * sampleRate)));
}

std::size_t SoundBuffer::Index(double seconds) const {
  const long i = std::lround(seconds * sampleRate);
  return static_cast<std::size_t>(std::clamp<long>(i, 0, static_cast<long>(samples.size())));
}

void SoundBuffer::Add(std::span<const float> part, double at, float gain, bool wrap) {
  const std::size_t size = samples.size();
  const long start = std::max(0L, std::lround(at * sampleRate));
  if (!wrap && static_cast<std::size_t>(start) >= size) return;
  std::size_t to = static_cast<std::size_t>(start) % size;
  // In runs up to the buffer's end, so each run is a plain loop the compiler vectorises.
  for (std::size_t from = 0; from < part.size();) {
    const std::size_t run = std::min(part.size() - from, size - to);
    for (std::size_t i = 0; i < run; ++i) samples[to + i] += gain * part[from + i];
    from += run;
    to = 0;
    if (!wrap) return;
  }
}

void SoundBuffer::AddPartial(const Partial& p, bool wrap) {
  const double rate = sampleRate;
  const double f0 = p.frequency;
  const double f1 = p.endFrequency > 0.f ? p.endFrequency : f0;
  if (!(f0 > 0.0) || std::max(f0, f1) >= 0.45 * rate || !(p.seconds > 0.f)) return;
  const auto count = static_cast<std::size_t>(std::lround(double(p.seconds) * rate));
  const double damping = p.decay > 0.f ? std::exp(-1.0 / (double(p.decay) * rate)) : 1.0;
  const double start = 2.0 * std::numbers::pi * double(p.phase);
  std::vector<float> wave(count);
  std::size_t n = count;  // shortened once the partial has decayed to silence

  if (f1 == f0) {
    // A steady partial turns a unit vector by a fixed angle each sample: a complex multiply, no
    // sin(). Four interleaved vectors, each stepping four samples at a time, keep the multiplies
    // independent, so the chain's latency does not set the pace (start-up stays in milliseconds).
    const double w = 2.0 * std::numbers::pi * f0 / rate;
    const double c = std::cos(w) * damping, s = std::sin(w) * damping;
    const double c2 = c * c - s * s, s2 = 2.0 * c * s;
    const double c4 = c2 * c2 - s2 * s2, s4 = 2.0 * c2 * s2;
    std::array<double, 4> re{}, im{};
    re[0] = std::cos(start);
    im[0] = std::sin(start);
    for (std::size_t k = 1; k < 4; ++k) {
      re[k] = re[k - 1] * c - im[k - 1] * s;
      im[k] = re[k - 1] * s + im[k - 1] * c;
    }
    for (std::size_t i = 0; i < n; i += 4) {
      for (std::size_t k = 0; k < 4 && i + k < n; ++k) wave[i + k] = static_cast<float>(im[k]);
      for (std::size_t k = 0; k < 4; ++k) {
        const double r = re[k] * c4 - im[k] * s4;
        im[k] = re[k] * s4 + im[k] * c4;
        re[k] = r;
      }
      if (damping < 1.0 && re[0] * re[0] + im[0] * im[0] < kSilence * kSilence) n = std::min(n, i + 4);
    }
  } else {
    // A glide multiplies the frequency by the same ratio each sample (an exponential sweep).
    const double glide = count > 1 ? std::pow(f1 / f0, 1.0 / double(count - 1)) : 1.0;
    double f = f0, phase = double(p.phase) - std::floor(double(p.phase)), level = 1.0;
    for (std::size_t i = 0; i < n; ++i) {
      wave[i] = static_cast<float>(level * std::sin(2.0 * std::numbers::pi * phase));
      phase += f / rate;
      phase -= std::floor(phase);
      f *= glide;
      level *= damping;
      if (level < kSilence) n = i + 1;
    }
  }

  wave.resize(n);
  // Only the ends are shaped; the steady middle just takes the amplitude.
  const auto attack = std::min(n, static_cast<std::size_t>(std::max(0.0, double(p.attack) * rate)));
  const auto release = std::min(count, static_cast<std::size_t>(std::max(0.0, double(p.release) * rate)));
  const float amplitude = p.amplitude;
  for (float& x : wave) x *= amplitude;
  for (std::size_t i = 0; i < attack; ++i) wave[i] *= static_cast<float>(double(i) / double(attack));
  // Counts down to exactly zero on the partial's last planned sample.
  for (std::size_t left = 0; left < release; ++left) {
    const std::size_t i = count - 1 - left;
    if (i < n) wave[i] *= static_cast<float>(double(left) / double(release));
  }
  Add(wave, p.start, 1.f, wrap);
}

float SoundBuffer::Peak() const {
  float peak = 0.f;
  for (float s : samples) peak = std::max(peak, std::abs(s));
  return peak;
}

void SoundBuffer::Normalize(float peak) {
  const float now = Peak();
  if (now <= 0.f) return;
  const float gain = peak / now;
  for (float& s : samples) s *= gain;
}

void SoundBuffer::Loudness(float rms, float peak) {
  const float top = Peak();
  if (top <= 0.f) return;
  double sum = 0.0;
  for (float s : samples) sum += double(s) * s;
  const float now = static_cast<float>(std::sqrt(sum / double(samples.size())));
  const float gain = std::min(peak / top, rms / now);
  for (float& s : samples) s *= gain;
}

std::vector<float> SoundBuffer::Noise(int sampleRate, double seconds, std::uint32_t seed) {
  return platform::AudioSynth::Samples({.wave = platform::AudioSynth::Wave::Noise,
                                        .seconds = static_cast<float>(seconds),
                                        .amplitude = 1.f,
                                        .attack = 0.f,
                                        .release = 0.f,
                                        .sampleRate = sampleRate,
                                        .seed = seed});
}

void SoundBuffer::Saturate(float drive) {
  if (!(drive > 0.f)) return;
  const float norm = 1.f / std::tanh(drive);
  for (float& s : samples) s = std::tanh(drive * s) * norm;
}

void SoundBuffer::FadeIn(double seconds) {
  const std::size_t n = Index(seconds);
  for (std::size_t i = 0; i < n; ++i) samples[i] *= static_cast<float>(double(i) / double(n));
}

void SoundBuffer::FadeOut(double seconds) {
  const std::size_t n = Index(seconds);
  const std::size_t size = samples.size();
  // The last sample lands exactly on silence.
  for (std::size_t i = 0; i < n; ++i)
    samples[size - 1 - i] *= static_cast<float>(double(i) / double(n));
}

}  // namespace NALVEX::Gumbrawl
