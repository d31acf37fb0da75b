#pragma once
#include <memory>
#include <string>

#include "platform/anim/Clip.h"

namespace platform {

/// The playback state of one clip of a ClipPlayer, reached by the clip's name. `speed` and
/// `time` may be read and written at any time; a write takes effect at the next animation step.
class ClipState {
 public:
  /// Playback rate: 1 forwards, -1 backwards, 0 holds.
  float speed = 1.f;
  /// Seconds into the clip. A looping clip's time stays within [0, length).
  float time = 0.f;
  /// Starts from the clip's loop flag.
  bool loop = false;

  /// The clip's name.
  const std::string& Name() const { return clip->Name(); }
  /// The clip's length in seconds.
  float Length() const { return clip->Length(); }
  /// `time` / length.
  float NormalizedTime() const { return time / clip->Length(); }
  /// Sets `time` to `normalized` x length.
  void SetNormalizedTime(float normalized) { time = normalized * clip->Length(); }
  /// Whether this clip plays.
  bool IsPlaying() const { return playing; }
  /// The clip this state plays; lives at least as long as the state.
  const std::shared_ptr<const Clip>& GetClip() const { return clip; }

 private:
  friend class ClipPlayer;
  explicit ClipState(std::shared_ptr<const Clip> c) : loop(c->Loop()), clip(std::move(c)) {}

  std::shared_ptr<const Clip> clip;
  bool playing = false;
  // An event exactly at the playhead counts when the playhead was placed there (Play from a
  // stop, or `time` written) rather than arrived there in the previous step.
  bool justPlaced = false;
  float stepEnd = 0.f;
};

}  // namespace platform
