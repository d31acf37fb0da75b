#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationComponent.h"
#include "platform/anim/ClipState.h"

namespace platform {

/// The clip player: plays one clip at a time on its object's parts, forwards or backwards,
/// and fires the clip's events. Each clip has a state (speed, time) reached by the clip's
/// name. Advances at the frame's animation step by scaled seconds times the state's speed,
/// including the frame in which Play is called.
///
/// A clip that does not loop, on running past its end (or, backwards, its start), is posed at
/// that end, fires the events up to it, stops, and its time rewinds to 0. A disabled player
/// holds where it is; enabling it with `playAutomatically` plays the default clip. A copy of
/// a template player takes the clips and settings, not what plays: it starts stopped.
class ClipPlayer : public AnimationComponent {
 public:
  /// The default clip.
  std::shared_ptr<const Clip> clip;
  /// Further clips, reached by name; the default clip need not be listed.
  std::vector<std::shared_ptr<const Clip>> clips;
  /// Plays the default clip whenever the player becomes enabled on an active object.
  bool playAutomatically = true;

  /// A player without clips.
  ClipPlayer() = default;
  /// The copy of a template: same clips and settings, stopped, fresh states.
  ClipPlayer(const ClipPlayer& other);

  /// Plays the default clip from its state's time at its state's speed; false (logged) without one.
  bool Play();
  /// Plays the clip named `clipName` (stopping any other) from its state's time at its
  /// state's speed; playing on if it already plays. False (logged) if no clip has that name.
  bool Play(std::string_view clipName);
  /// Stops every clip; times rewind to 0 and the pose stays as it is.
  void Stop();
  /// Stops the clip named `clipName` (time rewinds to 0); no such clip is ignored.
  void Stop(std::string_view clipName);
  /// Whether any clip plays.
  bool IsPlaying() const;
  /// Whether the clip named `clipName` plays.
  bool IsPlaying(std::string_view clipName) const;
  /// The state of the clip named `clipName` (the default clip or one of `clips`), or nullptr
  /// (logged). Valid while the player lives.
  ClipState* State(std::string_view clipName);
  /// The default clip or one of `clips` named `clipName`, or nullptr.
  std::shared_ptr<const Clip> FindClip(std::string_view clipName) const;

 protected:
  void OnEnable() override;

 private:
  void Advance(float scaledDelta) override;
  ClipState* StateOf(std::string_view clipName);
  void ApplyPose(const ClipState& state, float sampleTime);

  // Keyed by clip name; nodes are never removed, so State() pointers stay valid.
  std::map<std::string, ClipState, std::less<>> states;
};

}  // namespace platform
