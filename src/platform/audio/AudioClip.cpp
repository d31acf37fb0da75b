/*
 * Builds immutable mono clips, either with their samples in hand or with a recipe that makes them
 * on first read. Each factory runs one shared check before reaching the private constructor, and a
 * refusal is logged and returned as nullptr. A deferred clip keeps its recipe until Samples()
 * calls Render(), which fills the buffer and drops the recipe. Nothing here locks, so the serial
 * counter and the late fill rely on use from one thread.
 */
#include "platform/audio/AudioClip.h"

#include <cmath>

#include "platform/core/Assert.h"
#include "platform/core/Log.h"

namespace platform {

namespace {
// Incremented before use, so the first clip gets 1 and 0 never belongs to an early clip.
std::uint64_t gNextSerial = 0;

// The index of the first sample that is not a finite number, or `samples.size()`.
std::size_t FirstNonFinite(const std::vector<float>& samples) {
  std::size_t i = 0;
  while (i < samples.size() && std::isfinite(samples[i])) ++i;
  return i;
}

// Takes a count rather than the samples so that Deferred can be checked before any exist. The
// lower rate limit also keeps Length() from dividing by zero.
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

AudioClip::AudioClip(std::string name, int sampleRate, std::size_t count, std::vector<float> samples,
                     std::function<std::vector<float>()> render)
    : name(std::move(name)),
      sampleRate(sampleRate),
      count(count),
      samples(std::move(samples)),
      render(std::move(render)),
      serial(++gNextSerial) {}

void AudioClip::Render() const {
  std::vector<float> made = render();
  // An empty `render` is what marks the samples as made, for both Samples() and HasSamples().
  // Clearing it also frees whatever the recipe captured.
  render = nullptr;
  // A recipe that disagrees with its own length is a programmer error: players have already
  // timed the clip by the length.
  PLATFORM_ASSERT(made.size() == count, "AudioClip::Deferred: '" + name + "' rendered " +
                                            std::to_string(made.size()) + " samples, not " + std::to_string(count));
  PLATFORM_ASSERT(FirstNonFinite(made) == made.size(),
                  "AudioClip::Deferred: '" + name + "' rendered a sample that is not a finite number");
  // If execution gets past the asserts, the buffer still matches `count`: a short one is padded
  // with silence, a long one cut.
  made.resize(count, 0.f);
  for (float& s : made)
    if (!std::isfinite(s)) s = 0.f;
  samples = std::move(made);
}

std::shared_ptr<const AudioClip> AudioClip::FromSamples(std::string name, int sampleRate,
                                                        std::vector<float> samples) {
  if (!Check(name, sampleRate, samples.size())) return nullptr;
  if (const std::size_t i = FirstNonFinite(samples); i < samples.size()) {
    Log::Write("AudioClip '" + name + "': sample " + std::to_string(i) +
               " is not a finite number; the clip is not made");
    return nullptr;
  }
  // Read before the call below, because arguments are evaluated in no fixed order and the move may
  // empty `samples` first.
  const std::size_t count = samples.size();
  return std::shared_ptr<const AudioClip>(new AudioClip(std::move(name), sampleRate, count, std::move(samples), {}));
}

std::shared_ptr<const AudioClip> AudioClip::FromInt16(std::string name, int sampleRate,
                                                      std::span<const std::int16_t> samples) {
  if (!Check(name, sampleRate, samples.size())) return nullptr;
  // For example, -32768 becomes -1 and 16384 becomes 0.5.
  std::vector<float> floats(samples.size());
  // 32768 maps the full int16 range into [-1, 1), so int16 -> float -> int16 round-trips.
  for (std::size_t i = 0; i < samples.size(); ++i) floats[i] = samples[i] / 32768.f;
  const std::size_t count = floats.size();
  return std::shared_ptr<const AudioClip>(new AudioClip(std::move(name), sampleRate, count, std::move(floats), {}));
}

std::shared_ptr<const AudioClip> AudioClip::Deferred(std::string name, int sampleRate, std::size_t sampleCount,
                                                     std::function<std::vector<float>()> render) {
  if (!Check(name, sampleRate, sampleCount)) return nullptr;
  PLATFORM_ASSERT(render != nullptr, "AudioClip::Deferred: no way to make the samples");
  return std::shared_ptr<const AudioClip>(new AudioClip(std::move(name), sampleRate, sampleCount, {}, std::move(render)));
}

}  // namespace platform
