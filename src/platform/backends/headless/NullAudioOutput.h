#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio/AudioOutput.h"

namespace platform {

/// The headless sound device: it keeps exactly what a real device would (the voices it
/// holds, the clips it has uploaded, its pause) and makes no sound. Always starts.
class NullAudioOutput : public AudioOutput {
 public:
  /// `capacity`: how many voices the device can hold at once; the rest stay silent.
  explicit NullAudioOutput(std::size_t capacity = 256);

  bool Start() override;
  void Stop() override;
  bool IsOn() const override { return on; }
  void Submit(std::span<const AudioVoice> voices) override;
  void SetPaused(bool value) override;

  bool IsPaused() const { return paused; }
  /// The voices the device holds after the last Submit, in the order given.
  const std::vector<AudioVoice>& Voices() const { return held; }
  /// Voices begun since Start (a new id counts once, however many frames it lasts).
  std::uint64_t StartedVoices() const { return started; }
  /// Clips held now: each uploaded once, released once no voice or anyone else holds it.
  std::size_t UploadedClips() const { return uploads.size(); }
  /// Uploads since Start.
  std::uint64_t UploadCount() const { return uploadCount; }

 private:
  struct Upload {
    std::uint64_t serial;
    std::weak_ptr<const AudioClip> clip;
  };

  std::size_t capacity;
  bool on = false;
  bool paused = false;
  std::vector<AudioVoice> held;
  std::vector<AudioVoice> incoming;  // within Submit
  std::vector<Upload> uploads;
  std::uint64_t started = 0;
  std::uint64_t uploadCount = 0;
};

}  // namespace platform
