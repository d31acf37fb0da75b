/*
 * Turns an authored definition into the indexed form an Animator runs from. Create checks the
 * definition and resolves names to indices as it goes: parameters first, then for each layer its
 * states, then the transitions that refer to both. The first fault ends it with an error and no
 * value, so a finished controller has valid indices, which Animator relies on when it indexes
 * without checks. ParameterIndex and StateIndex serve later lookups.
 */
#include "platform/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/AnimParamId.h"
#include "platform/core/Assert.h"
#include "platform/core/Log.h"

namespace platform {

const char* AnimParamTypeName(AnimParamType t) {
  switch (t) {
    case AnimParamType::Bool: return "bool";
    case AnimParamType::Int: return "int";
    case AnimParamType::Float: return "float";
    case AnimParamType::Trigger: return "trigger";
  }
  return "?";
}

namespace {

// Animator tests bools and triggers by their flag and the other kinds as numbers, so the mode has
// to suit the kind. Floats get only Greater and Less, since exact equality of computed floats is
// unreliable.
bool ModeFits(AnimParamType type, AnimConditionMode mode) {
  using M = AnimConditionMode;
  switch (type) {
    case AnimParamType::Bool: return mode == M::True || mode == M::False;
    case AnimParamType::Trigger: return mode == M::True;
    case AnimParamType::Int: return mode == M::Equals || mode == M::NotEquals || mode == M::Greater || mode == M::Less;
    case AnimParamType::Float: return mode == M::Greater || mode == M::Less;
  }
  return false;
}

AnimResult<AnimatorController> Fail(const std::string& controllerName, const std::string& what) {
  AnimResult<AnimatorController> r;
  r.error = "AnimatorController '" + controllerName + "': " + what;
  Log::Write(r.error);
  return r;
}

}  // namespace

// Gives each distinct path, property and float name one slot, adding it on first sight. States and
// layers that animate the same property thus share a slot, which is how Animator can blend between
// them by index.
int AnimatorController::BindingIndex(const std::string& path, AnimProperty property, const std::string& floatName) {
  auto p = std::find(paths.begin(), paths.end(), path);
  // Taken before push_back, which may invalidate `p`. For a new path `p` is the end, so the index
  // equals the old size: with two paths stored it is 2, just where the new one lands.
  const int pathIndex = static_cast<int>(p - paths.begin());
  if (p == paths.end()) paths.push_back(path);
  for (std::size_t i = 0; i < bindings.size(); ++i) {
    const Binding& b = bindings[i];
    if (b.path == pathIndex && b.property == property && b.floatName == floatName) return static_cast<int>(i);
  }
  bindings.push_back({pathIndex, property, floatName});
  return static_cast<int>(bindings.size() - 1);
}

AnimResult<AnimatorController> AnimatorController::Create(Def def) {
  const std::string& n = def.name;
  auto c = std::shared_ptr<AnimatorController>(new AnimatorController());
  c->name = def.name;

  for (std::size_t i = 0; i < def.parameters.size(); ++i) {
    const Parameter& p = def.parameters[i];
    if (p.name.empty()) return Fail(n, "parameter " + std::to_string(i) + " has no name");
    if (p.type == AnimParamType::Float && !std::isfinite(p.defaultFloat))
      return Fail(n, "parameter '" + p.name + "' has a default that is not a number");
    const int id = AnimParamId(p.name);
    for (const CompiledParameter& q : c->parameters) {
      // Names are compared before ids, because equal names also share an id and would be reported
      // as a clash. Different names with one id must be refused: Animator's setters receive only
      // the id and could not tell them apart.
      if (q.name == p.name) return Fail(n, "parameter '" + p.name + "' is declared twice");
      if (q.id == id) {
        const std::string clash = "parameter names '" + q.name + "' and '" + p.name +
                                  "' have the same AnimParamId; rename one";
        PLATFORM_ASSERT(false, "AnimatorController '" + n + "': " + clash);
        return Fail(n, clash);  // reached only when a test's assert hook returns
      }
    }
    c->parameters.push_back({p.name, id, p.type, p.defaultBool, p.defaultInt, p.defaultFloat});
    c->parameterById.emplace_back(id, static_cast<int>(i));
  }
  // Pairs sort by id first, as the binary search in ParameterIndex needs. `parameters` itself
  // keeps declaration order, which the stored indices and Animator's values follow.
  std::sort(c->parameterById.begin(), c->parameterById.end());

  if (def.layers.empty()) return Fail(n, "has no layers; layer 0 is required");
  for (std::size_t li = 0; li < def.layers.size(); ++li) {
    const Layer& layer = def.layers[li];
    const std::string where = "layer " + std::to_string(li) + " ('" + layer.name + "')";
    if (layer.states.empty()) return Fail(n, where + " has no states");
    if (!std::isfinite(layer.defaultWeight) || layer.defaultWeight < 0.f || layer.defaultWeight > 1.f)
      return Fail(n, where + " default weight must lie in 0..1");
    // Layer 0 gets weight 1 whatever was given, though its default must still pass the range
    // check. The default state is the first one unless the layer names another.
    CompiledLayer out{layer.name, li == 0 ? 1.f : layer.defaultWeight, 0, {}, {}, {}};

    for (const State& s : layer.states) {
      if (s.name.empty()) return Fail(n, where + " has a state without a name");
      if (s.name == kAnyState) return Fail(n, where + ": '" + s.name + "' is reserved for any-state transitions");
      for (const CompiledState& o : out.states)
        if (o.name == s.name) return Fail(n, where + " has two states named '" + s.name + "'");
      if (!std::isfinite(s.speed)) return Fail(n, where + " state '" + s.name + "' speed is not a number");
      // A loop setting on the state overrides the clip's. Without a clip the length is 1 s, so
      // normalized time equals seconds and an exit time of 2 comes after 2 s at speed 1. Speed
      // need only be finite: 0 holds the state and a negative value plays it backwards.
      CompiledState cs{s.name, AnimParamId(s.name), s.clip, s.speed,
                       s.loop.value_or(s.clip ? s.clip->Loop() : false), s.clip ? s.clip->Length() : 1.f, {}, {}};
      // One entry per track, in track order: Animator uses the same index for `trackBinding` and
      // the clip's Tracks().
      if (s.clip)
        for (const ClipTrack& t : s.clip->Tracks())
          cs.trackBinding.push_back(c->BindingIndex(t.Path(), t.Property(), t.FloatName()));
      out.states.push_back(std::move(cs));
    }
    const auto stateIndex = [&](const std::string& stateName) {
      for (std::size_t i = 0; i < out.states.size(); ++i)
        if (out.states[i].name == stateName) return static_cast<int>(i);
      return -1;
    };
    if (!layer.defaultState.empty()) {
      out.defaultState = stateIndex(layer.defaultState);
      if (out.defaultState < 0) return Fail(n, where + " default state '" + layer.defaultState + "' does not exist");
    }

    for (std::size_t ti = 0; ti < layer.transitions.size(); ++ti) {
      const Transition& t = layer.transitions[ti];
      const std::string tw = where + " transition " + std::to_string(ti) + " ('" + t.from + "' -> '" + t.to + "')";
      const int from = t.from == kAnyState ? -1 : stateIndex(t.from);
      if (from < 0 && t.from != kAnyState)
        return Fail(n, tw + ": no state '" + t.from + "' to leave (use \"*\" for any state)");
      const int to = stateIndex(t.to);
      if (to < 0) return Fail(n, tw + ": no state '" + t.to + "' to enter");
      if (t.conditions.empty() && !t.exitTime) return Fail(n, tw + " needs a condition or an exit time");
      if (t.exitTime && (!std::isfinite(*t.exitTime) || *t.exitTime < 0.f))
        return Fail(n, tw + " exit time must be a normalized time of 0 or more");
      if (!std::isfinite(t.duration) || t.duration < 0.f) return Fail(n, tw + " duration must be 0 or more seconds");
      if (!std::isfinite(t.offset) || t.offset < 0.f || t.offset > 1.f)
        return Fail(n, tw + " offset must be a normalized time in 0..1");
      // The source is -1 for any state. canTransitionToSelf is kept only for those; a state's own
      // transition back to itself needs no such permission.
      CompiledTransition ct{from, to, {}, t.exitTime.has_value(), t.exitTime.value_or(0.f),
                            t.duration, t.offset, from < 0 && t.canTransitionToSelf};
      for (const Condition& cond : t.conditions) {
        const int pi = c->ParameterIndex(AnimParamId(cond.parameter));
        // An undeclared name can share its id with a declared parameter, so the name is compared
        // as well.
        if (pi < 0 || c->parameters[static_cast<std::size_t>(pi)].name != cond.parameter)
          return Fail(n, tw + " tests '" + cond.parameter + "', which is not a parameter");
        const CompiledParameter& p = c->parameters[static_cast<std::size_t>(pi)];
        if (!ModeFits(p.type, cond.mode))
          return Fail(n, tw + " tests " + AnimParamTypeName(p.type) + " '" + p.name + "' in a way that kind cannot be tested");
        // An int never equals a fractional threshold such as 1.5, so that is refused here instead
        // of giving a condition that cannot hold.
        if (!std::isfinite(cond.threshold) ||
            (p.type == AnimParamType::Int && cond.threshold != std::trunc(cond.threshold)))
          return Fail(n, tw + " threshold of '" + p.name + "' must be a " +
                             (p.type == AnimParamType::Int ? "whole number" : "number"));
        ct.conditions.push_back({pi, cond.mode, cond.threshold});
      }
      out.transitions.push_back(std::move(ct));
      // `ti` is also the index in `out.transitions`, because each pass either adds exactly one
      // entry or returns. The lists therefore keep declaration order, which Animator uses as
      // priority.
      if (from < 0)
        out.anyState.push_back(static_cast<int>(ti));
      else
        out.states[static_cast<std::size_t>(from)].transitions.push_back(static_cast<int>(ti));
    }
    c->layers.push_back(std::move(out));
  }
  AnimResult<AnimatorController> r;
  r.value = std::move(c);
  return r;
}

int AnimatorController::ParameterIndex(int id) const {
  // Stored indices start at 0, so (id, -1) sorts just before the pair with this id and the search
  // lands on it, or on the next larger id if there is none.
  const auto it = std::lower_bound(parameterById.begin(), parameterById.end(), std::pair<int, int>(id, -1));
  return it != parameterById.end() && it->first == id ? it->second : -1;
}

int AnimatorController::StateIndex(int layer, std::string_view stateName) const {
  if (layer < 0 || static_cast<std::size_t>(layer) >= layers.size()) return -1;
  const auto& states = layers[static_cast<std::size_t>(layer)].states;
  const int hash = AnimParamId(stateName);
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].nameHash == hash && states[i].name == stateName) return static_cast<int>(i);
  return -1;
}

}  // namespace platform
