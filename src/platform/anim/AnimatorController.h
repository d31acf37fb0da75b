#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimProperty.h"
#include "platform/anim/AnimResult.h"
#include "platform/anim/Clip.h"

namespace platform {

enum class AnimParamType { Bool, Int, Float, Trigger };
/// "bool", "int", "float" or "trigger", for log lines.
const char* AnimParamTypeName(AnimParamType type);

/// How a transition condition tests its parameter. Bool: True / False. Trigger: True (set).
/// Int: Equals, NotEquals, Greater, Less. Float: Greater, Less.
enum class AnimConditionMode { True, False, Equals, NotEquals, Greater, Less };

/// The asset behind an Animator: parameters, layers of named states playing clips, and the
/// transitions between them. Immutable once made and shared by every Animator built from it.
///
/// Transitions: each step, a layer not in a cross-fade takes the first transition whose
/// conditions all hold and whose exit time (if any) is reached, trying the any-state
/// transitions first and then those of its current state, each in the order given. During a
/// cross-fade only any-state transitions are tried (they interrupt it). A transition that is
/// taken consumes (resets) the triggers its conditions test; a trigger no transition uses
/// stays set. A cross-fade is a real blend: for `duration` seconds of the animator's time both
/// states play and their poses are mixed, the current state stays the one being left, and at
/// the end the destination becomes current.
class AnimatorController {
 public:
  /// The `from` of a transition that can leave any state.
  static constexpr std::string_view kAnyState = "*";

  struct Parameter {
    std::string name{};
    AnimParamType type = AnimParamType::Bool;
    bool defaultBool = false;  // also a trigger's starting state
    int defaultInt = 0;
    float defaultFloat = 0.f;
  };
  struct State {
    std::string name{};
    /// nullptr: an empty state that poses nothing and runs as if 1 s long.
    std::shared_ptr<const Clip> clip{};
    /// Multiplies the animator's speed; negative plays backwards.
    float speed = 1.f;
    /// Overrides the clip's loop flag.
    std::optional<bool> loop{};
  };
  struct Condition {
    std::string parameter{};
    AnimConditionMode mode = AnimConditionMode::True;
    /// Compared with Equals/NotEquals/Greater/Less; a whole number for int parameters.
    float threshold = 0.f;
  };
  struct Transition {
    /// A state name of the layer, or kAnyState.
    std::string from{};
    std::string to{};
    /// All must hold.
    std::vector<Condition> conditions{};
    /// Normalized time of the `from` state at which the transition may be taken: from then
    /// on for a state that does not loop, and at each pass through it for a looping state
    /// when below 1. Empty: conditions alone decide (then at least one is needed).
    std::optional<float> exitTime{};
    /// Cross-fade length in seconds of animator time; 0 cuts.
    float duration = 0.f;
    /// Normalized time at which the destination starts.
    float offset = 0.f;
    /// Any-state transitions only: whether one may restart the state it leads to.
    bool canTransitionToSelf = false;
  };
  struct Layer {
    std::string name{};
    /// Layers above 0 override the layers below by this weight (0..1); layer 0 always weighs 1.
    float defaultWeight = 1.f;
    /// Empty: the first state.
    std::string defaultState{};
    std::vector<State> states{};
    std::vector<Transition> transitions{};
  };
  struct Def {
    std::string name{};
    std::vector<Parameter> parameters{};
    /// Layer 0 is required.
    std::vector<Layer> layers{};
  };

  /// Checks `def` and makes the controller, or says (and logs) what is wrong. Two different
  /// parameter names with the same AnimParamId are a programmer error and assert.
  static AnimResult<AnimatorController> Create(Def def);

  /// The name given in the definition (for messages).
  const std::string& Name() const { return name; }

  // The compiled form, read by Animator.
  struct CompiledParameter {
    std::string name;
    int id;
    AnimParamType type;
    bool defaultBool;
    int defaultInt;
    float defaultFloat;
  };
  struct CompiledCondition {
    int parameter;  // index into Parameters()
    AnimConditionMode mode;
    float threshold;
  };
  struct CompiledTransition {
    int from;  // state index, -1 for any state
    int to;
    std::vector<CompiledCondition> conditions;
    bool hasExitTime;
    float exitTime;
    float duration;
    float offset;
    bool canTransitionToSelf;
  };
  struct CompiledState {
    std::string name;
    int nameHash;  // AnimParamId(name)
    std::shared_ptr<const Clip> clip;
    float speed;
    bool loop;
    float length;  // seconds; 1 for an empty state
    std::vector<int> trackBinding;  // per clip track: index into Bindings()
    std::vector<int> transitions;   // indices into the layer's transitions, in order
  };
  struct CompiledLayer {
    std::string name;
    float defaultWeight;
    int defaultState;
    std::vector<CompiledState> states;
    std::vector<CompiledTransition> transitions;
    std::vector<int> anyState;  // indices into transitions, in order
  };
  /// One animated property of one part, shared by every clip of the controller that animates it.
  struct Binding {
    int path;  // index into Paths()
    AnimProperty property;
    std::string floatName;
  };

  /// Parameters in the order given.
  const std::vector<CompiledParameter>& Parameters() const { return parameters; }
  /// Index into Parameters() of the parameter with id `id`, or -1.
  int ParameterIndex(int id) const;
  /// Layers in the order given; layer 0 first.
  const std::vector<CompiledLayer>& Layers() const { return layers; }
  /// Index of state `stateName` in layer `layer`, or -1.
  int StateIndex(int layer, std::string_view stateName) const;
  /// Every property any state's clip animates, once each.
  const std::vector<Binding>& Bindings() const { return bindings; }
  /// The distinct part paths of the bindings.
  const std::vector<std::string>& Paths() const { return paths; }

 private:
  AnimatorController() = default;
  int BindingIndex(const std::string& path, AnimProperty property, const std::string& floatName);

  std::string name;
  std::vector<CompiledParameter> parameters;
  std::vector<std::pair<int, int>> parameterById;  // (id, index), sorted by id
  std::vector<CompiledLayer> layers;
  std::vector<Binding> bindings;
  std::vector<std::string> paths;
};

}  // namespace platform
