/*
 * Implements what a component does through its owner: enabling, routines and named calls. Routines
 * and delayed calls are kept by the scene, and the methods here pass them on with the component as
 * the key. A named call ends in SendCall, which looks the name up in calls and runs what was
 * registered.
 */
#include "platform/scene/Component.h"

#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace platform {

Component::~Component() = default;

// owner, destroying and enableSent are not in this list, so the copy does not take over the
// original's place or its record of callbacks sent.
Component::Component(const Component& other)
    : Trackable(other),
      typeName(other.typeName),
      cloner(other.cloner),
      kind(other.kind),
      hasUpdate(other.hasUpdate),
      hasLateUpdate(other.hasLateUpdate),
      calls(other.calls),
      enabled(other.enabled) {}

Transform& Component::GetTransform() const { return owner->GetTransform(); }
Scene& Component::GetScene() const { return owner->GetScene(); }

bool Component::IsActiveAndEnabled() const {
  return enabled && !destroying && owner->ActiveInHierarchy();
}

// enableSent remembers which callback went out last, so OnEnable and OnDisable alternate. On an
// inactive object just the flag changes. It is set before the callback, so a nested SetEnabled
// sees the new state.
void Component::SetEnabled(bool value) {
  if (enabled == value) return;
  enabled = value;
  if (enabled && owner) ++owner->GetScene().activations;
  if (destroying || !owner->ActiveInHierarchy()) return;
  if (enabled && !enableSent) {
    enableSent = true;
    OnEnable();
  } else if (!enabled && enableSent) {
    enableSent = false;
    OnDisable();
  }
}

// A refusal is logged, drops the routine and returns an empty handle.
RoutineHandle Component::StartRoutine(Routine routine) {
  if (!owner->ActiveInHierarchy() || destroying) {
    Log::Write("StartRoutine refused: '" + owner->Name() + "' (" + std::string(typeName) +
               ") is inactive; activate the object first");
    return {};
  }
  return GetScene().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) { GetScene().Routines().Stop(handle); }
void Component::StopAllRoutines() { GetScene().Routines().StopAll(*this); }

void Component::Invoke(std::string_view name, float delay) {
  // -1 goes where InvokeRepeating passes its rate, so a repeating call with a rate of -1 would
  // look the same as this one.
  GetScene().Calls().Schedule(*this, name, delay, -1.f);
}

void Component::InvokeRepeating(std::string_view name, float delay, float rate) {
  GetScene().Calls().Schedule(*this, name, delay, rate);
}

void Component::CancelInvoke(std::string_view name) { GetScene().Calls().Cancel(*this, name); }
void Component::CancelInvoke() { GetScene().Calls().CancelAll(*this); }

bool Component::IsInvoking(std::string_view name) const {
  return GetScene().Calls().IsPending(*this, name);
}

bool Component::CallByName(const std::string& name) {
  if (SendCall(name)) return true;
  Log::Write("delayed call '" + name + "' is not registered on " + std::string(typeName) +
             "; register it with RegisterCall");
  return false;
}

bool Component::SendCall(std::string_view name, const CallArg& arg) {
  auto it = calls.find(name);
  if (it == calls.end()) return false;
  auto call = it->second;  // the call may register others and move the map's nodes
  call(*this, arg);
  return true;
}

// A float is cut toward zero, 2.9 to 2 and -2.9 to -2; text or no argument gives 0.
int Component::ArgAsInt(const CallArg& a) {
  if (auto* i = std::get_if<int>(&a)) return *i;
  if (auto* f = std::get_if<float>(&a)) return static_cast<int>(*f);
  return 0;
}

float Component::ArgAsFloat(const CallArg& a) {
  if (auto* f = std::get_if<float>(&a)) return *f;
  if (auto* i = std::get_if<int>(&a)) return static_cast<float>(*i);
  return 0.f;
}

// Numbers are not turned into text: an int 5 gives an empty string.
std::string Component::ArgAsString(const CallArg& a) {
  if (auto* s = std::get_if<std::string>(&a)) return *s;
  return {};
}

}  // namespace platform
