#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/audio/AudioOutput.h"

namespace platform {

/// The desktop sound device through OpenAL Soft. Each voice of the model is one source
/// (one-shots are sources of their own) with the voice's gain, pitch and loop; every clip is
/// uploaded to a buffer once. The global pause pauses the whole device where the driver can
/// (its sources stay playing), else pauses each source. No device (no sound card) is audio
/// off: Start returns false and every call is a no-op.
class OpenALAudioOutput : public AudioOutput {
 public:
  /// What the device reports about one voice (tests, diagnostics).
  struct VoiceState {
    bool playing = false;  // the source's own state is "playing" (also under a device pause)
    bool paused = false;   // the source itself is paused
    float gain = 0.f;
    float pitch = 0.f;
    bool loop = false;
    float offset = 0.f;    // seconds into the clip
  };

  /// `deviceName` empty: the system's default device.
  explicit OpenALAudioOutput(std::string deviceName = {});
  /// Stops the device.
  ~OpenALAudioOutput() override;
  OpenALAudioOutput(const OpenALAudioOutput&) = delete;
  OpenALAudioOutput& operator=(const OpenALAudioOutput&) = delete;

  bool Start() override;
  void Stop() override;
  bool IsOn() const override;
  void Submit(std::span<const AudioVoice> voices) override;
  void SetPaused(bool paused) override;

  /// The device's view of voice `id`; nullopt when it holds no source for it.
  std::optional<VoiceState> Inspect(std::uint64_t id) const;
  /// Voices that hold a source now.
  std::size_t VoiceCount() const;
  /// Clips uploaded and not yet released.
  std::size_t BufferCount() const;
  /// Most voices the device can hold at once (0 when off).
  std::size_t Capacity() const;
  /// True while the global pause is applied to an open device.
  bool IsDevicePaused() const;
  /// True when the driver pauses the whole device (sources then stay "playing").
  bool PausesWholeDevice() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl;
};

}  // namespace platform
