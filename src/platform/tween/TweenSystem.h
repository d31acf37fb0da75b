#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/scene/SceneService.h"
#include "platform/tween/TweenHandle.h"
#include "platform/tween/TweenOptions.h"

namespace platform {

class SceneObject;

/// The value tweens of one scene, stepped in the frame's tween step (after delayed calls and
/// routines), in the order they were made. Made on first use by Scene::Service (or Of).
///
/// Every tween runs on a target object and ends, without its onComplete, when that object
/// is destroyed (from the Destroy call on) or its owner component goes. A tween made during
/// frame N first steps in frame N + 1 and counts its time from the start of frame N, so a
/// tween of T seconds delivers its end value in the first frame that begins T seconds after
/// the one it was made in. The last step delivers exactly the end value. Callbacks may make,
/// kill and destroy freely; tweens made inside a step wait for the next frame.
class TweenSystem : public SceneService {
 public:
  /// Made by Scene::Service; its tweens end with the scene, without onComplete.
  explicit TweenSystem(Scene& scene);
  ~TweenSystem() override;

  /// The scene's tween system (made on first use).
  static TweenSystem& Of(Scene& scene);

  /// Advances every tween at the frame's tween step.
  void Step(FrameStep step) override;

  /// A float eased from `from` to `to`, handed to `onStep` at every step.
  TweenHandle Value(SceneObject& target, float from, float to, std::function<void(float)> onStep,
                    TweenOptions options = {});
  /// A float eased from `from` to `to`, handed at every step to the operation registered as
  /// `call` on each component of `target` (SceneObject::SendCall). A step that reaches no
  /// component is logged once.
  TweenHandle ValueByName(SceneObject& target, float from, float to, std::string call,
                          TweenOptions options = {});
  /// A float read by `get` when the tween begins and eased to `to` through `set` (a sound's
  /// pitch, a light's intensity, ...).
  TweenHandle FloatTo(SceneObject& target, std::function<float()> get, std::function<void(float)> set,
                      float to, TweenOptions options = {});
  /// Moves `target` from where it is when the tween begins to `worldPosition` (world units).
  TweenHandle MoveTo(SceneObject& target, const glm::vec3& worldPosition, TweenOptions options = {});
  /// Jitters `target`'s local scale by random offsets of at most `strength` on each axis,
  /// dying away linearly over the time (the ease is not used), then puts back the scale it had
  /// when the tween began. `vibrato`: new offsets over the whole time (0: one every step).
  /// Offsets come from the tween system's own seeded generator, never the game's.
  TweenHandle ShakeScale(SceneObject& target, const glm::vec3& strength, TweenOptions options = {},
                         float vibrato = 0.f);
  /// Swings `target`'s local scale by up to `amount` and back `vibrato` times over the time,
  /// dying away linearly (the ease is not used), ending on the scale it had when it began.
  TweenHandle PunchScale(SceneObject& target, const glm::vec3& amount, TweenOptions options = {},
                         float vibrato = 5.f);

  /// Ends the tween now without its onComplete. False if it already ended.
  bool Kill(TweenHandle handle);
  /// Ends every tween on `target` or owned by one of its components; returns how many.
  int KillAll(const SceneObject& target);
  /// True until the tween completes, is killed or ends with its target or owner.
  bool IsAlive(TweenHandle handle) const;
  /// Tweens alive.
  std::size_t Count() const { return alive; }

 private:
  struct Tween;
  struct Slot {
    std::uint32_t generation = 1;
    Tween* tween = nullptr;
  };

  TweenHandle Add(std::unique_ptr<Tween> tween, SceneObject& target, TweenOptions&& options);
  void StepTween(Tween& tween);
  void Apply(Tween& tween, float t, bool last);
  void End(Tween& tween);
  void Compact();
  float NextUnit();

  std::vector<std::unique_ptr<Tween>> tweens;  // creation order; ended ones dropped after a step
  std::vector<Slot> slots;
  std::vector<std::uint32_t> freeSlots;
  std::size_t alive = 0;
  std::uint64_t shakeState;
  bool stepping = false;
};

}  // namespace platform
