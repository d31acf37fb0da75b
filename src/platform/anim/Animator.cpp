/*
 * Runs one state machine per controller layer and turns the result into values on the object's
 * parts. Advance is the frame's path: StepLayer moves the playheads, queues passed events and may
 * take one transition; ApplyPose then mixes the layers into one pose and writes it; the events go
 * out last. The controller is shared and read-only, so what changes lives in `values` and `runs`,
 * indexed like its parameters and layers, and in the per-binding pose buffers. Reset rebuilds
 * these and must follow every change of controller.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/anim/AnimParamId.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/TrackBinding.h"
#include "platform/scene/Scene.h"

namespace platform {

namespace {

// Whether a move of normalized time from n0 to n1 reaches `exit`. A looping state below 1
// passes its exit point once per loop (k + exit); otherwise the point is reached for good.
// Times summed from float frame deltas drift by a few ulps; a point missed by less than this
// (in normalized time) still counts as reached, so a 0.5 s state at 1/60 s frames takes 30 frames.
constexpr double kReachSlack = 1e-6;

bool ExitReached(double exit, double n0, double n1, bool loop, bool placed) {
  if (loop && exit < 1.0) {
    const double a = n0 - exit;
    const double b = n1 - exit;
    if (n1 >= n0) {
      if (b < -kReachSlack) return false;
      const double k = std::floor(b + kReachSlack);
      // Slack on both sides keeps a point that was counted slightly early at the end of one step
      // from counting again in the next.
      return placed ? k >= a - kReachSlack : k > a + kReachSlack;
    }
    // Playing backwards mirrors this: from 1.3 to 1.2 with exit 0.25, a = 1.05, b = 0.95 and k =
    // 1, which lies below a, so the exit is reached.
    const double k = std::ceil(b - kReachSlack);
    return placed ? k <= a + kReachSlack : k < a - kReachSlack;
  }
  // Once past `exit`, later forward steps still pass, so a transition whose conditions come true
  // late can be taken. Looping states with an exit of 1 or more land here too, as their time is
  // not wrapped.
  return n1 >= n0 ? n1 >= exit - kReachSlack : n1 <= exit + kReachSlack;
}

}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> c) : controller(std::move(c)) { Reset(); }

Animator::Animator(const Animator& other) : AnimationComponent(other), speed(other.speed), controller(other.controller) {
  Reset();
}

void Animator::SetController(std::shared_ptr<const AnimatorController> newController) {
  controller = std::move(newController);
  Reset();
}

// Sizes each vector like the controller list it is indexed by. Stepping indexes them without
// bounds checks, so a new controller must not be used before this has run. Without a controller
// `runs` stays empty and LayerCount gives 0.
void Animator::Reset() {
  values.clear();
  runs.clear();
  if (!controller) return;
  for (const auto& p : controller->Parameters()) values.push_back({p.defaultBool, p.defaultInt, p.defaultFloat});
  for (const auto& layer : controller->Layers()) {
    LayerRun run;
    run.state = layer.defaultState;
    run.weight = layer.defaultWeight;
    runs.push_back(std::move(run));
  }
  const std::size_t n = controller->Bindings().size();
  pose.assign(n, glm::vec4(0.f));
  layerPose.assign(n, glm::vec4(0.f));
  poseHas.assign(n, 0);
  layerHas.assign(n, 0);
}

// Parameters ----------------------------------------------------------------------------

const Animator::Value* Animator::Find(int id, AnimParamType kind, const char* operation, bool orTrigger) const {
  // -1 covers both a missing controller and an unknown id; the message below tells them apart. The
  // kind must match exactly, except that `orTrigger` lets GetBool read a trigger, which keeps its
  // flag in the same `b`.
  const int index = controller ? controller->ParameterIndex(id) : -1;
  if (index >= 0) {
    const AnimParamType actual = controller->Parameters()[static_cast<std::size_t>(index)].type;
    if (actual == kind || (orTrigger && actual == AnimParamType::Trigger)) return &values[static_cast<std::size_t>(index)];
  }
  const std::string what = std::string(operation) + "(" + std::to_string(id) + ")";
  std::string line = "Animator on '" + Object().Name() + "': " + what + ": ";
  if (!controller)
    line += "no controller";
  else if (index < 0)
    line += "controller '" + controller->Name() + "' has no parameter with that AnimParamId";
  else
    line += "parameter '" + controller->Parameters()[static_cast<std::size_t>(index)].name + "' is a " +
            AnimParamTypeName(controller->Parameters()[static_cast<std::size_t>(index)].type) + ", not a " + AnimParamTypeName(kind);
  GetScene().Service<AnimationSystem>().ReportOnce(Object(), "param:" + what, line);
  return nullptr;
}

Animator::Value* Animator::Find(int id, AnimParamType kind, const char* operation) {
  return const_cast<Value*>(std::as_const(*this).Find(id, kind, operation, false));
}

void Animator::SetBool(int id, bool value) {
  if (Value* v = Find(id, AnimParamType::Bool, "SetBool")) v->b = value;
}
bool Animator::GetBool(int id) const {
  const Value* v = Find(id, AnimParamType::Bool, "GetBool", true);
  return v && v->b;
}
void Animator::SetInteger(int id, int value) {
  if (Value* v = Find(id, AnimParamType::Int, "SetInteger")) v->i = value;
}
int Animator::GetInteger(int id) const {
  const Value* v = Find(id, AnimParamType::Int, "GetInteger", false);
  return v ? v->i : 0;
}
void Animator::SetFloat(int id, float value) {
  if (Value* v = Find(id, AnimParamType::Float, "SetFloat")) v->f = value;
}
float Animator::GetFloat(int id) const {
  const Value* v = Find(id, AnimParamType::Float, "GetFloat", false);
  return v ? v->f : 0.f;
}
void Animator::SetTrigger(int id) {
  if (Value* v = Find(id, AnimParamType::Trigger, "SetTrigger")) v->b = true;
}
void Animator::ResetTrigger(int id) {
  if (Value* v = Find(id, AnimParamType::Trigger, "ResetTrigger")) v->b = false;
}
bool Animator::HasParameter(int id) const { return controller && controller->ParameterIndex(id) >= 0; }

// States --------------------------------------------------------------------------------

bool Animator::ValidLayer(int layer, const char* operation) const {
  // `runs` has one entry per controller layer, so true also promises a non-null controller and a
  // valid index into its Layers().
  if (controller && layer >= 0 && static_cast<std::size_t>(layer) < runs.size()) return true;
  const std::string what = std::string(operation) + " layer " + std::to_string(layer);
  GetScene().Service<AnimationSystem>().ReportOnce(
      Object(), "layer:" + what,
      "Animator on '" + Object().Name() + "': " + what + ": " +
          (controller ? "controller '" + controller->Name() + "' has " + std::to_string(runs.size()) + " layers"
                      : std::string("no controller")));
  return false;
}

// Only puts the playhead down; the next Advance moves on from here, and `placed` lets events
// exactly at this time count. The time is not clamped: 2.5 on a 2 s state sets 5.0 s, midway
// through the third loop if it loops.
bool Animator::Play(std::string_view state, int layer, float normalizedTime) {
  if (!ValidLayer(layer, "Play")) return false;
  const int index = controller->StateIndex(layer, state);
  if (index < 0) {
    GetScene().Service<AnimationSystem>().ReportOnce(
        Object(), "play:" + std::to_string(layer) + ":" + std::string(state),
        "Animator on '" + Object().Name() + "': Play: no state '" + std::string(state) + "' in layer " +
            std::to_string(layer) + " of controller '" + controller->Name() + "'");
    return false;
  }
  LayerRun& run = runs[static_cast<std::size_t>(layer)];
  const StateDef& def = controller->Layers()[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(index)];
  run.state = index;
  run.time = std::isfinite(normalizedTime) ? double(normalizedTime) * def.length : 0.0;
  run.placed = true;
  run.next = -1;
  return true;
}

AnimatorStateInfo Animator::Info(const StateDef& state, double time) const {
  return {state.name, state.nameHash, static_cast<float>(time / state.length), state.length, state.speed * speed,
          state.loop};
}

bool Animator::CurrentStateIsNamed(int layer, std::string_view stateName) const {
  if (!ValidLayer(layer, "CurrentStateIsNamed")) return false;
  const auto& run = runs[static_cast<std::size_t>(layer)];
  const StateDef& s = controller->Layers()[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(run.state)];
  // The hash is a cheap first test; the name decides, because Create refuses duplicate state names
  // but not two names with one hash.
  return s.nameHash == AnimParamId(stateName) && s.name == stateName;
}

AnimatorStateInfo Animator::CurrentStateInfo(int layer) const {
  if (!ValidLayer(layer, "CurrentStateInfo")) return {};
  const auto& run = runs[static_cast<std::size_t>(layer)];
  return Info(controller->Layers()[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(run.state)],
              run.time);
}

std::optional<AnimatorStateInfo> Animator::NextStateInfo(int layer) const {
  if (!ValidLayer(layer, "NextStateInfo")) return std::nullopt;
  const auto& run = runs[static_cast<std::size_t>(layer)];
  if (run.next < 0) return std::nullopt;
  return Info(controller->Layers()[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(run.next)],
              run.nextTime);
}

bool Animator::IsInTransition(int layer) const {
  return ValidLayer(layer, "IsInTransition") && runs[static_cast<std::size_t>(layer)].next >= 0;
}

int Animator::LayerCount() const { return static_cast<int>(runs.size()); }

float Animator::LayerWeight(int layer) const {
  return ValidLayer(layer, "LayerWeight") ? runs[static_cast<std::size_t>(layer)].weight : 0.f;
}

void Animator::SetLayerWeight(int layer, float weight) {
  if (!ValidLayer(layer, "SetLayerWeight") || layer == 0) return;
  runs[static_cast<std::size_t>(layer)].weight = std::isfinite(weight) ? std::clamp(weight, 0.f, 1.f) : 0.f;
}

// Stepping ------------------------------------------------------------------------------

void Animator::Advance(float scaledDelta) {
  if (!controller) return;
  const double step = double(scaledDelta) * speed;
  // Layers share the parameters and step in order, so a trigger consumed by layer 0 is already
  // clear when layer 1 tests it.
  for (std::size_t i = 0; i < runs.size(); ++i) StepLayer(i, step);
  ApplyPose();
  // Last, because a receiver may call Play or SetController, which change the runs and pose
  // buffers the calls above work on.
  FireEvents();
}

void Animator::Collect(const StateDef& state, double from, double to, bool placed) {
  if (!state.clip) return;
  state.clip->ForEachPassedEvent(from, to, placed, state.loop,
                                 [&](std::size_t index, double fraction) { QueueEvent(state.clip, index, fraction); });
}

void Animator::StepLayer(std::size_t layer, double step) {
  LayerRun& run = runs[layer];
  const auto& def = controller->Layers()[layer];

  const StateDef* current = &def.states[static_cast<std::size_t>(run.state)];
  double t0 = run.time;
  double t1 = t0 + step * current->speed;
  bool placed = run.placed;
  Collect(*current, t0, t1, placed);
  // Holds for one step only; left set, an event exactly where this step ends would count again in
  // the next.
  run.placed = false;
  run.time = t1;

  if (run.next >= 0) {
    const StateDef& next = def.states[static_cast<std::size_t>(run.next)];
    const double u0 = run.nextTime;
    const double u1 = u0 + step * next.speed;
    Collect(next, u0, u1, run.nextPlaced);
    run.nextTime = u1;
    // Fade time ignores the states' own speeds and grows even when the animator plays backwards.
    // With a duration of 0.25 and steps of 0.1 the fade ends on the third step, at 0.3.
    run.fadeElapsed += std::abs(step);
    if (run.fadeElapsed >= run.fadeDuration) {
      // The destination becomes current; its exit time is judged on this step's move.
      placed = run.nextPlaced;
      run.state = run.next;
      run.time = u1;
      run.next = -1;
      current = &next;
      t0 = u0;
      t1 = u1;
    }
    run.nextPlaced = false;
  }

  const double n0 = t0 / current->length;
  const double n1 = t1 / current->length;
  const Transition* chosen = nullptr;
  for (const int ti : def.anyState) {
    const Transition& t = def.transitions[static_cast<std::size_t>(ti)];
    // During a cross-fade the incoming state counts as the one occupied, so a condition that stays
    // true does not restart the fade into it at every step.
    const int entering = run.next >= 0 ? run.next : run.state;
    if (t.to == entering && !t.canTransitionToSelf) continue;
    if (Holds(t, n0, n1, current->loop, placed)) {
      chosen = &t;
      break;
    }
  }
  // A state's own transitions wait until no fade runs; the any-state ones above can interrupt a
  // fade and win when both hold. In each list the first that holds is taken, so declaration order
  // is priority.
  if (!chosen && run.next < 0)
    for (const int ti : current->transitions) {
      const Transition& t = def.transitions[static_cast<std::size_t>(ti)];
      if (Holds(t, n0, n1, current->loop, placed)) {
        chosen = &t;
        break;
      }
    }
  if (chosen) Take(run, *chosen);
}

// The exit time, if there is one, and all conditions must pass. Nothing changes here: triggers are
// cleared in Take, so a transition that fails its test uses up no trigger.
bool Animator::Holds(const Transition& t, double n0, double n1, bool loop, bool placed) const {
  if (t.hasExitTime && !ExitReached(t.exitTime, n0, n1, loop, placed)) return false;
  for (const auto& c : t.conditions) {
    const Value& v = values[static_cast<std::size_t>(c.parameter)];
    const bool isInt = controller->Parameters()[static_cast<std::size_t>(c.parameter)].type == AnimParamType::Int;
    const double value = isInt ? double(v.i) : double(v.f);
    bool ok = false;
    switch (c.mode) {
      case AnimConditionMode::True: ok = v.b; break;
      case AnimConditionMode::False: ok = !v.b; break;
      case AnimConditionMode::Equals: ok = value == c.threshold; break;
      case AnimConditionMode::NotEquals: ok = value != c.threshold; break;
      case AnimConditionMode::Greater: ok = value > c.threshold; break;
      case AnimConditionMode::Less: ok = value < c.threshold; break;
    }
    if (!ok) return false;
  }
  return true;
}

// Clears only the triggers this transition tests; others stay set. `run` must be an element of
// `runs`, since the layer index is derived from its address.
void Animator::Take(LayerRun& run, const Transition& t) {
  for (const auto& c : t.conditions)
    if (controller->Parameters()[static_cast<std::size_t>(c.parameter)].type == AnimParamType::Trigger)
      values[static_cast<std::size_t>(c.parameter)].b = false;
  const std::size_t layer = static_cast<std::size_t>(&run - runs.data());
  const StateDef& to = controller->Layers()[layer].states[static_cast<std::size_t>(t.to)];
  const double start = double(t.offset) * to.length;
  // A zero duration enters the state at once, which also keeps `fadeDuration` above zero for the
  // division in ApplyPose.
  if (t.duration <= 0.f) {
    run.state = t.to;
    run.time = start;
    run.placed = true;
    run.next = -1;
    return;
  }
  if (run.next >= 0) {
    // Interrupted: fade on from the state that was coming in.
    run.state = run.next;
    run.time = run.nextTime;
  }
  run.next = t.to;
  run.nextTime = start;
  run.nextPlaced = true;
  run.fadeElapsed = 0.0;
  run.fadeDuration = t.duration;
  // ApplyPose captures the starting values later in this same Advance, while the parts still hold
  // what they had before this step.
  run.snapshotPending = true;
}

// Works in three passes: capture where new fades start, mix the layers into `pose` in memory, then
// write each property once. Writing while mixing would let a later layer read back a half-finished
// value.
void Animator::ApplyPose() {
  const auto& bindings = controller->Bindings();
  const auto& paths = controller->Paths();
  const auto& layers = controller->Layers();
  if (bindings.empty()) return;
  ResetParts(paths.size());
  const auto part = [&](int binding) {
    const std::size_t p = static_cast<std::size_t>(bindings[static_cast<std::size_t>(binding)].path);
    return Part(p, paths[p]);
  };
  const auto read = [&](int binding, glm::vec4& out) {
    const auto& b = bindings[static_cast<std::size_t>(binding)];
    SceneObject* o = part(binding);
    return o && TrackBinding::Read(*o, b.property, b.floatName, out);
  };

  // Before anything is written this step: where each property of a state fading in starts from.
  for (std::size_t li = 0; li < runs.size(); ++li) {
    LayerRun& run = runs[li];
    if (run.next < 0 || !run.snapshotPending) continue;
    run.snapshotPending = false;
    const StateDef& next = layers[li].states[static_cast<std::size_t>(run.next)];
    if (!next.clip) continue;
    run.fadeFrom.resize(bindings.size());
    const float at = next.clip->SampleTime(run.nextTime, next.loop);
    for (std::size_t k = 0; k < next.trackBinding.size(); ++k) {
      const int b = next.trackBinding[k];
      glm::vec4& from = run.fadeFrom[static_cast<std::size_t>(b)];
      if (!read(b, from)) from = next.clip->Tracks()[k].Sample(at);
    }
  }

  std::fill(poseHas.begin(), poseHas.end(), std::uint8_t{0});
  for (std::size_t li = 0; li < runs.size(); ++li) {
    const LayerRun& run = runs[li];
    const float weight = li == 0 ? 1.f : run.weight;
    if (weight <= 0.f) continue;
    std::fill(layerHas.begin(), layerHas.end(), std::uint8_t{0});
    bool any = false;
    const StateDef& cur = layers[li].states[static_cast<std::size_t>(run.state)];
    if (cur.clip) {
      const float at = cur.clip->SampleTime(run.time, cur.loop);
      for (std::size_t k = 0; k < cur.trackBinding.size(); ++k) {
        const auto b = static_cast<std::size_t>(cur.trackBinding[k]);
        layerPose[b] = cur.clip->Tracks()[k].Sample(at);
        layerHas[b] = 1;
        any = true;
      }
    }
    if (run.next >= 0) {
      const StateDef& next = layers[li].states[static_cast<std::size_t>(run.next)];
      if (next.clip) {
        const float w = static_cast<float>(std::clamp(run.fadeElapsed / run.fadeDuration, 0.0, 1.0));
        const float at = next.clip->SampleTime(run.nextTime, next.loop);
        for (std::size_t k = 0; k < next.trackBinding.size(); ++k) {
          const auto b = static_cast<std::size_t>(next.trackBinding[k]);
          // Where the outgoing state animates this property the fade starts from its live sample,
          // otherwise from the captured value. Properties that only the outgoing state animates
          // keep its full value until the fade ends.
          const glm::vec4 from = layerHas[b] ? layerPose[b] : run.fadeFrom[b];
          layerPose[b] = ClipTrack::Blend(bindings[b].property, from, next.clip->Tracks()[k].Sample(at), w);
          layerHas[b] = 1;
          any = true;
        }
      }
    }
    if (!any) continue;
    for (std::size_t b = 0; b < bindings.size(); ++b) {
      if (!layerHas[b]) continue;
      if (weight >= 1.f) {
        pose[b] = layerPose[b];
      } else {
        // Starts as the layer's own value, so if neither a lower layer nor the part supplies one,
        // both sides of the blend are equal.
        glm::vec4 below = layerPose[b];
        if (poseHas[b])
          below = pose[b];
        else
          read(static_cast<int>(b), below);
        pose[b] = ClipTrack::Blend(bindings[b].property, below, layerPose[b], weight);
      }
      poseHas[b] = 1;
    }
  }

  for (std::size_t b = 0; b < bindings.size(); ++b) {
    if (!poseHas[b]) continue;
    if (SceneObject* o = part(static_cast<int>(b))) WriteValue(*o, bindings[b].property, bindings[b].floatName, pose[b]);
  }
}

}  // namespace platform
