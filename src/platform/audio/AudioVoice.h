#pragma once
#include <cstdint>
#include <memory>

#include "platform/audio/AudioClip.h"

namespace platform {

/// The mix a sound player belongs to; each has its own volume in the scene's AudioSystem.
enum class AudioBus : std::uint8_t { Effects, Music };
inline constexpr int kAudioBusCount = 2;

/// One sound that a player is making, as the engine's model hands it to the output device
/// each frame. A restart or a seek gives a new id, so the device starts a fresh voice.
struct AudioVoice {
  /// Unique for the process's life; the same id on later frames is the same playback.
  std::uint64_t id = 0;
  std::shared_ptr<const AudioClip> clip{};
  /// Real seconds into the clip (at pitch 1) where the model is now.
  double position = 0.0;
  /// Linear gain 0..1 (volume times the one-shot scale times its bus's volume; 0 when muted).
  float gain = 1.f;
  /// Playback rate, >= 0: 2 plays twice as fast and an octave higher.
  float pitch = 1.f;
  bool loop = false;
  /// The player's own pause (the global audio pause reaches the device separately).
  bool paused = false;
  /// 0 most important .. 256 least; voices arrive sorted by it, then oldest first.
  int priority = 128;
};

}  // namespace platform
