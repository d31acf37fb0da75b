#include "sounds/SoundBank.h"

#include <array>

#include "platform/audio/AudioSynth.h"

namespace NALVEX::Gumbrawl {

namespace {

using platform::AudioClip;
using platform::AudioSynth;
using Clip = std::shared_ptr<const AudioClip>;
using Wave = AudioSynth::Wave;

Clip Tone(const char* name, Wave wave, float frequency, float endFrequency, float seconds, float amplitude,
          float decay, std::uint32_t seed = 1) {
  return AudioSynth::Make(name, {.wave = wave, .frequency = frequency, .endFrequency = endFrequency,
                                 .seconds = seconds, .amplitude = amplitude, .decay = decay, .seed = seed});
}

// A thump (a falling sine) under a slap (a short noise burst).
Clip Punch(const char* name, float pitch, std::uint32_t seed) {
  const std::array<Clip, 2> parts{Tone("thump", Wave::Sine, 180.f * pitch, 60.f * pitch, 0.12f, 0.7f, 0.04f),
                                  Tone("slap", Wave::Noise, 0.f, 0.f, 0.06f, 0.4f, 0.015f, seed)};
  return AudioSynth::Mix(name, parts);
}

Clip Notes(const char* name, std::initializer_list<float> frequencies, float each, Wave wave) {
  std::vector<Clip> parts;
  for (float f : frequencies) parts.push_back(Tone("note", wave, f, 0.f, each, 0.35f, each * 0.8f));
  return AudioSynth::Sequence(name, parts);
}

}  // namespace

const std::vector<Clip>& SoundBank::Punches() {
  static const std::vector<Clip> clips{Punch("Punch1", 1.f, 11), Punch("Punch2", 1.2f, 12), Punch("Kick", 0.8f, 13)};
  return clips;
}

const std::vector<Clip>& SoundBank::Swords() {
  static const std::vector<Clip> clips{Tone("Swish1", Wave::Noise, 0.f, 0.f, 0.22f, 0.35f, 0.08f, 21),
                                       Tone("Swish2", Wave::Noise, 0.f, 0.f, 0.3f, 0.3f, 0.12f, 22)};
  return clips;
}

Clip SoundBank::Win() {
  static const Clip clip = Notes("Win", {523.f, 659.f, 784.f, 1047.f}, 0.16f, Wave::Square);
  return clip;
}

Clip SoundBank::Lose() {
  static const Clip clip = Notes("Lose", {392.f, 330.f, 262.f, 196.f}, 0.22f, Wave::Triangle);
  return clip;
}

Clip SoundBank::ItemUnlock() {
  static const Clip clip = Notes("ItemUnlock", {784.f, 988.f, 1175.f}, 0.1f, Wave::Sine);
  return clip;
}

Clip SoundBank::Button(int index) {
  static const std::array<Clip, 5> clips{
      Tone("Button1", Wave::Square, 660.f, 0.f, 0.05f, 0.25f, 0.02f), Tone("Button2", Wave::Square, 740.f, 0.f, 0.05f, 0.25f, 0.02f),
      Tone("Button3", Wave::Square, 830.f, 0.f, 0.05f, 0.25f, 0.02f), Tone("Button4", Wave::Square, 880.f, 0.f, 0.05f, 0.25f, 0.02f),
      Tone("Button5", Wave::Square, 990.f, 0.f, 0.05f, 0.25f, 0.02f)};
  return clips[static_cast<std::size_t>(index < 0 ? 0 : index % 5)];
}

Clip SoundBank::RageLoop() {
  // Whole cycles of both tones in one second, so the loop has no click at its seam.
  static const Clip clip = [] {
    const std::array<Clip, 2> parts{
        AudioSynth::Make("hum", {.wave = Wave::Triangle, .frequency = 110.f, .seconds = 1.f, .amplitude = 0.25f,
                                 .attack = 0.f, .release = 0.f}),
        AudioSynth::Make("buzz", {.wave = Wave::Square, .frequency = 55.f, .seconds = 1.f, .amplitude = 0.1f,
                                  .attack = 0.f, .release = 0.f})};
    return AudioSynth::Mix("RageLoop", parts);
  }();
  return clip;
}

Clip SoundBank::Coin() {
  static const Clip clip = Notes("Coin", {1319.f, 1760.f}, 0.06f, Wave::Sine);
  return clip;
}

}  // namespace NALVEX::Gumbrawl
