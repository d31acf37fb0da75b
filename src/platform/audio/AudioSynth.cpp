/*
 * Computes sounds sample by sample and combines finished clips. Samples steps a phase through the
 * wave, takes each value from Oscillator and scales it by the envelope, and Make wraps the result
 * in a clip. Sequence and Mix first check their parts, then work on the raw samples. Every clip is
 * built by AudioClip::FromSamples, whose checks therefore apply to all of them.
 */
#include "platform/audio/AudioSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Log.h"

namespace platform {

namespace {

// `phase` is the fraction of a cycle in [0, 1). Noise ignores it and advances the caller's `noise`
// state instead.
float Oscillator(AudioSynth::Wave wave, double phase, std::uint32_t& noise) {
  switch (wave) {
    case AudioSynth::Wave::Sine:
      return static_cast<float>(std::sin(2.0 * std::numbers::pi * phase));
    case AudioSynth::Wave::Square:
      return phase < 0.5 ? 1.f : -1.f;
    case AudioSynth::Wave::Triangle:
      // Rises from -1 at phase 0 through 0 at 0.25 to 1 at 0.5, then falls back through 0 at 0.75.
      return static_cast<float>(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
    case AudioSynth::Wave::Noise:
      // xorshift32: a private stream, so making a sound never moves the game's random sequence.
      noise ^= noise << 13;
      noise ^= noise >> 17;
      noise ^= noise << 5;
      return static_cast<float>(noise) / 2147483648.f - 1.f;
  }
  return 0.f;
}

bool CheckParts(const std::string& name, std::span<const std::shared_ptr<const AudioClip>> parts) {
  if (parts.empty()) {
    Log::Write("AudioSynth '" + name + "': no clips to join");
    return false;
  }
  for (const auto& p : parts) {
    if (!p) {
      Log::Write("AudioSynth '" + name + "': one of the clips is missing");
      return false;
    }
    // Parts are combined by sample index with no resampling, so a different rate would change a
    // part's pitch and length.
    if (p->SampleRate() != parts.front()->SampleRate()) {
      Log::Write("AudioSynth '" + name + "': clip '" + p->Name() + "' runs at " +
                 std::to_string(p->SampleRate()) + " Hz, '" + parts.front()->Name() + "' at " +
                 std::to_string(parts.front()->SampleRate()) + " Hz");
      return false;
    }
  }
  return true;
}

}  // namespace

std::vector<float> AudioSynth::Samples(const Tone& tone) {
  // Written as a negated test so that a NaN length is refused too.
  if (!(tone.seconds > 0.f) || tone.sampleRate <= 0) return {};
  // 0.25 s at 22050 Hz is 5512.5, which lround takes up to 5513 samples.
  const auto count = static_cast<std::size_t>(std::lround(double(tone.seconds) * tone.sampleRate));
  std::vector<float> out(count);
  const double rate = tone.sampleRate;
  const double f0 = std::max(0.f, tone.frequency);
  const double f1 = tone.endFrequency > 0.f ? tone.endFrequency : f0;
  const double attackSamples = std::max(0.0, double(tone.attack) * rate);
  const double releaseSamples = std::max(0.0, double(tone.release) * rate);
  // Xorshift can never leave state 0, so a zero seed is replaced by a fixed non-zero one.
  std::uint32_t noise = tone.seed != 0 ? tone.seed : 0x9E3779B9u;
  double phase = 0.0;
  for (std::size_t i = 0; i < count; ++i) {
    const double t = double(i) / rate;
    double level = tone.amplitude;
    if (double(i) < attackSamples) level *= double(i) / attackSamples;
    const double left = double(count - i);
    // `left` is 1 at the last sample, so the fall ends one step above zero. Attack, release and
    // decay multiply, so they may overlap in a short tone.
    if (left < releaseSamples) level *= left / releaseSamples;
    if (tone.decay > 0.f) level *= std::exp(-t / tone.decay);
    out[i] = static_cast<float>(level) * Oscillator(tone.wave, phase, noise);
    // Phase advances by the instantaneous frequency, so a sweep has no clicks.
    const double f = f0 + (f1 - f0) * (count > 1 ? double(i) / double(count - 1) : 0.0);
    phase += f / rate;
    // Wraps to [0, 1), the range in which the square and triangle branches compare against 0.5.
    phase -= std::floor(phase);
  }
  return out;
}

std::shared_ptr<const AudioClip> AudioSynth::Make(std::string name, const Tone& tone) {
  return AudioClip::FromSamples(std::move(name), tone.sampleRate, Samples(tone));
}

std::shared_ptr<const AudioClip> AudioSynth::Sequence(
    std::string name, std::span<const std::shared_ptr<const AudioClip>> parts) {
  if (!CheckParts(name, parts)) return nullptr;
  std::vector<float> out;
  for (const auto& p : parts) out.insert(out.end(), p->Samples().begin(), p->Samples().end());
  return AudioClip::FromSamples(std::move(name), parts.front()->SampleRate(), std::move(out));
}

std::shared_ptr<const AudioClip> AudioSynth::Mix(std::string name,
                                                 std::span<const std::shared_ptr<const AudioClip>> parts) {
  if (!CheckParts(name, parts)) return nullptr;
  std::size_t longest = 0;
  for (const auto& p : parts) longest = std::max(longest, p->SampleCount());
  std::vector<float> out(longest, 0.f);
  for (const auto& p : parts)
    for (std::size_t i = 0; i < p->SampleCount(); ++i) out[i] += p->Samples()[i];
  // Clamped only after all parts are added, so the order of parts hardly matters: 0.8 + 0.7 - 0.6
  // gives 0.9, where clamping at each step would give 0.4.
  for (float& s : out) s = std::clamp(s, -1.f, 1.f);
  return AudioClip::FromSamples(std::move(name), parts.front()->SampleRate(), std::move(out));
}

}  // namespace platform
