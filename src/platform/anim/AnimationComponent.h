#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/anim/AnimProperty.h"
#include "platform/anim/Clip.h"
#include "platform/scene/Component.h"

namespace platform {

/// Base of the components the scene's AnimationSystem steps (Animator, ClipPlayer): while
/// active and enabled they advance once a frame, at the animation step, in creation order,
/// and fire the clip events their playheads passed. Not used directly.
class AnimationComponent : public Component {
 protected:
  AnimationComponent();
  AnimationComponent(const AnimationComponent& other);

  /// Derived classes that override these call them first.
  void OnEnable() override;
  void OnDisable() override;

  /// An event of `clip` passed at `fraction` (0..1) of this step's time; fired by FireEvents.
  void QueueEvent(const std::shared_ptr<const Clip>& clip, std::size_t eventIndex, double fraction);
  /// Calls every queued event on this object (SceneObject::SendCall) in the order passed; an
  /// event nobody receives is logged once per object and name.
  void FireEvents();

  /// Forgets the parts found so far; call once a step before Part.
  void ResetParts(std::size_t pathCount);
  /// The part at `path` (slot `slot` of this step's paths), looked up once per step; a missing
  /// part is logged once per object and path. nullptr if missing.
  SceneObject* Part(std::size_t slot, const std::string& path);
  /// Writes `value` to `part`; a float no component takes is logged once per object and name.
  void WriteValue(SceneObject& part, AnimProperty property, const std::string& floatName, const glm::vec4& value);

 private:
  friend class AnimationSystem;

  /// Moves the playheads on by `scaledDelta` seconds, applies the pose, fires the events.
  virtual void Advance(float scaledDelta) = 0;

  struct QueuedEvent {
    double fraction;
    std::shared_ptr<const Clip> clip;  // keeps the event alive if a receiver swaps the clip
    std::size_t index;
  };
  std::uint64_t sequence;  // creation order, the order the system steps in
  static constexpr std::size_t kEventRoom = 4;
  std::vector<QueuedEvent> queued;
  std::vector<QueuedEvent> firing;
  std::vector<SceneObject*> parts;  // this step's lookups, never copied
  std::vector<std::uint8_t> partLooked;
};

}  // namespace platform
