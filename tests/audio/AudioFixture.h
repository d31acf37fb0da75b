#pragma once
#include <memory>
#include <string>

#include "EngineFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSynth.h"
#include "platform/audio/AudioSystem.h"
#include "platform/backends/headless/NullAudioOutput.h"

// An engine on the fixed 1/60 s clock with the headless sound device installed and the global
// audio pause lifted (it is process-wide, so every test starts from the same state).
class AudioFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    auto output = std::make_unique<platform::NullAudioOutput>(capacity);
    device = output.get();
    platform::AudioSystem::SetOutput(std::move(output));
    platform::AudioSystem::SetPaused(false);
  }
  void TearDown() override {
    EngineFixture::TearDown();
    platform::AudioSystem::SetOutput(nullptr);
    platform::AudioSystem::SetPaused(false);
  }

  // A clip of `seconds` at 1000 samples a second, so lengths are whole frames at 60 frames a second.
  static std::shared_ptr<const platform::AudioClip> Clip(double seconds, std::string name = "tone") {
    return platform::AudioSynth::Make(std::move(name), {.frequency = 100.f,
                                                        .seconds = static_cast<float>(seconds),
                                                        .sampleRate = 1000});
  }

  platform::AudioSource& Speaker(std::shared_ptr<const platform::AudioClip> clip, std::string name = "Speaker") {
    auto& source = scene->CreateObject(std::move(name)).AddComponent<platform::AudioSource>();
    source.clip = std::move(clip);
    return source;
  }

  std::size_t capacity = 256;
  platform::NullAudioOutput* device = nullptr;
};
