#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/anim/AnimationComponent.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/AnimatorStateInfo.h"

namespace platform {

/// The animation state machine of an object, built from a shared AnimatorController (see it
/// for how transitions are chosen and blended). Parameters are addressed by AnimParamId.
///
/// Each frame at the animation step, while active and enabled: every layer's states advance
/// by scaled seconds x `speed` x the state's speed, the events their playheads passed are
/// collected, transitions are tried against the parameters as they stand, the pose is
/// written to the object's parts, and then the events are sent, in the order passed, to the
/// object's components (SceneObject::SendCall). A state entered by Play advances in the same
/// frame's step; one entered by a transition from the next step on.
///
/// Disabled (or on an inactive object) it does not advance and keeps its state and
/// parameters. A copy of a template animator shares the controller and takes `speed`; it
/// starts in the default states with the default parameter values.
class Animator : public AnimationComponent {
 public:
  /// Multiplies the time every state advances by; 0 holds the animator.
  float speed = 1.f;

  /// An idle animator; give it a controller with SetController.
  Animator() = default;
  /// Starts in the controller's default states with its default parameter values.
  explicit Animator(std::shared_ptr<const AnimatorController> controller);
  /// The copy of a template: same controller and speed, fresh state.
  Animator(const Animator& other);

  /// Replaces the controller and starts over from its defaults; nullptr leaves the animator idle.
  void SetController(std::shared_ptr<const AnimatorController> newController);
  /// The shared controller, or nullptr.
  const std::shared_ptr<const AnimatorController>& Controller() const { return controller; }

  // Parameters by AnimParamId. An id the controller lacks, or one of another kind, is ignored
  // (getters give false / 0) and logged once per animator and id.

  /// Sets the bool parameter `id`; read by the next animation step.
  void SetBool(int id, bool value);
  /// True for a bool that is true or a trigger that is set.
  bool GetBool(int id) const;
  /// Sets the int parameter `id`; read by the next animation step.
  void SetInteger(int id, int value);
  /// The int parameter `id`.
  int GetInteger(int id) const;
  /// Sets the float parameter `id`; read by the next animation step.
  void SetFloat(int id, float value);
  /// The float parameter `id`.
  float GetFloat(int id) const;
  /// Sets a trigger; it stays set until a transition that tests it is taken, or ResetTrigger.
  void SetTrigger(int id);
  /// Clears a trigger that no transition has consumed.
  void ResetTrigger(int id);
  /// Whether the controller has a parameter with id `id` (of any kind).
  bool HasParameter(int id) const;

  /// Enters `state` of `layer` now, at `normalizedTime` (0 is its start; events there fire in
  /// the next step), cancelling any cross-fade. False (logged once) if there is no such state.
  bool Play(std::string_view state, int layer = 0, float normalizedTime = 0.f);
  /// Whether the current state of `layer` is named `stateName`. During a cross-fade the current
  /// state is the one being left.
  bool CurrentStateIsNamed(int layer, std::string_view stateName) const;
  /// The current state of `layer`; empty (logged) for a layer that does not exist.
  AnimatorStateInfo CurrentStateInfo(int layer) const;
  /// The state a cross-fade of `layer` is entering, if one runs.
  std::optional<AnimatorStateInfo> NextStateInfo(int layer) const;
  /// Whether a cross-fade runs on `layer`.
  bool IsInTransition(int layer) const;

  /// The controller's layer count; 0 without a controller.
  int LayerCount() const;
  /// Weight 0..1 by which `layer` overrides the layers below it; layer 0 always weighs 1.
  float LayerWeight(int layer) const;
  /// Sets the weight of a layer above 0, clamped into 0..1; read by the next step.
  void SetLayerWeight(int layer, float weight);

 private:
  struct Value {
    bool b = false;
    int i = 0;
    float f = 0.f;
  };
  struct LayerRun {
    int state = 0;
    double time = 0.0;  // seconds in the state, not wrapped
    bool placed = true;
    int next = -1;  // state being cross-faded to, or -1
    double nextTime = 0.0;
    bool nextPlaced = false;
    double fadeElapsed = 0.0;
    double fadeDuration = 0.0;
    bool snapshotPending = false;
    float weight = 1.f;
    std::vector<glm::vec4> fadeFrom;  // per binding: the value when the cross-fade began
  };
  using Transition = AnimatorController::CompiledTransition;
  using StateDef = AnimatorController::CompiledState;

  void Advance(float scaledDelta) override;
  void Reset();
  void StepLayer(std::size_t layer, double step);
  void Collect(const StateDef& state, double from, double to, bool placed);
  bool Holds(const Transition& t, double n0, double n1, bool loop, bool placed) const;
  void Take(LayerRun& run, const Transition& t);
  void ApplyPose();
  Value* Find(int id, AnimParamType kind, const char* operation);
  const Value* Find(int id, AnimParamType kind, const char* operation, bool orTrigger) const;
  bool ValidLayer(int layer, const char* operation) const;
  AnimatorStateInfo Info(const StateDef& state, double time) const;

  std::shared_ptr<const AnimatorController> controller;
  std::vector<Value> values;  // indexed like the controller's parameters
  std::vector<LayerRun> runs;
  // Pose scratch, per binding.
  std::vector<glm::vec4> pose, layerPose;
  std::vector<std::uint8_t> poseHas, layerHas;
};

}  // namespace platform
