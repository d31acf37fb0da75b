/*
 * Makes clips from float or 16-bit samples. Both makers run Check first and reach the private
 * constructor only when it passes, so a finished clip has at least one sample and a positive rate,
 * which Length needs for its division. The constructor also numbers each clip.
 */
#include "platform/audio/AudioClip.h"

#include <cmath>

#include "platform/core/Log.h"

namespace platform {

namespace {
// Incremented before use, so the first clip gets 1. It is a plain counter without a lock, so two
// threads must not make clips at once.
std::uint64_t gNextSerial = 0;

bool Check(const std::string& name, int sampleRate, std::size_t count) {
  if (count == 0) {
    Log::Write("AudioClip '" + name + "': no samples; the clip is not made");
    return false;
  }
  if (sampleRate < AudioClip::kMinSampleRate || sampleRate > AudioClip::kMaxSampleRate) {
    Log::Write("AudioClip '" + name + "': sample rate " + std::to_string(sampleRate) +
               " is outside " + std::to_string(AudioClip::kMinSampleRate) + "-" +
               std::to_string(AudioClip::kMaxSampleRate) + "; the clip is not made");
    return false;
  }
  return true;
}
}  // namespace

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : name(std::move(name)), sampleRate(sampleRate), samples(std::move(samples)), serial(++gNextSerial) {}

std::shared_ptr<const AudioClip> AudioClip::FromSamples(std::string name, int sampleRate,
                                                        std::vector<float> samples) {
  if (!Check(name, sampleRate, samples.size())) return nullptr;
  // Only float input needs this scan, since a 16-bit integer divided by 32768 is always finite.
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (!std::isfinite(samples[i])) {
      Log::Write("AudioClip '" + name + "': sample " + std::to_string(i) +
                 " is not a finite number; the clip is not made");
      return nullptr;
    }
  }
  // Uses new because std::make_shared cannot reach the private constructor.
  return std::shared_ptr<const AudioClip>(new AudioClip(std::move(name), sampleRate, std::move(samples)));
}

std::shared_ptr<const AudioClip> AudioClip::FromInt16(std::string name, int sampleRate,
                                                      std::span<const std::int16_t> samples) {
  if (!Check(name, sampleRate, samples.size())) return nullptr;
  std::vector<float> floats(samples.size());
  // 32768 maps the full int16 range into [-1, 1), so int16 -> float -> int16 round-trips.
  for (std::size_t i = 0; i < samples.size(); ++i) floats[i] = samples[i] / 32768.f;
  return std::shared_ptr<const AudioClip>(new AudioClip(std::move(name), sampleRate, std::move(floats)));
}

}  // namespace platform
