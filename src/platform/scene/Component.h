#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "platform/scene/Ref.h"
#include "platform/time/Routine.h"

namespace platform {

class SceneObject;
class Scene;
class Transform;

/// Base of everything attached to a scene object. Created only by SceneObject::AddComponent
/// and destroyed with its object (or by Scene::Destroy); nobody deletes one by hand.
///
/// Life cycle, on the engine's main thread:
/// - OnCreate: once, when added to an object active in the hierarchy, or when the object
///   first becomes active.
/// - OnEnable / OnDisable: each time the component becomes or stops being active and enabled.
/// - OnStart: once, before the component's first OnUpdate, in the frame's start step; a
///   component added during a frame starts in the next one.
/// - OnUpdate: every frame while active and enabled. OnLateUpdate: every frame in the late
///   step, after everything has moved.
/// - OnDestroy: once, at the end of the frame in which it (or its object) was destroyed.
///
/// A component must be copy-constructible: copying a template object copies every component
/// with its current field values. Routines, delayed calls and the component's identity are
/// not copied.
/// The argument of an operation called by name (animation events carry one).
using CallArg = std::variant<std::monostate, int, float, std::string>;

class Component : public Trackable {
 public:
  virtual ~Component();

  SceneObject& Object() const { return *owner; }
  Transform& GetTransform() const;
  Scene& GetScene() const;

  bool Enabled() const { return enabled; }
  void SetEnabled(bool value);
  /// Enabled and on an object active in the hierarchy.
  bool IsActiveAndEnabled() const;
  /// True from its (or its object's) destroy until it is gone at the end of the frame.
  bool IsDestroying() const { return destroying; }

  /// The component's class name without namespaces (for logs and state dumps).
  std::string_view TypeName() const { return typeName; }

  // Timed routines -----------------------------------------------------------------------

  /// Registers a routine created by calling one of this component's coroutine functions.
  /// It has already run up to its first wait; it ends with the object's deactivation or
  /// destruction. Refused (logged, routine dropped) while the object is inactive.
  RoutineHandle StartRoutine(Routine routine);
  /// Ends one routine of this component; a handle that already ended is ignored.
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  // Delayed calls by name ----------------------------------------------------------------

  /// Calls the registered operation `name` once after `delay` scaled seconds.
  void Invoke(std::string_view name, float delay);
  /// Calls `name` after `delay` scaled seconds, then every `rate` scaled seconds until cancelled.
  void InvokeRepeating(std::string_view name, float delay, float rate);
  /// Cancels every pending call of `name`.
  void CancelInvoke(std::string_view name);
  /// Cancels every pending call of this component.
  void CancelInvoke();
  bool IsInvoking(std::string_view name) const;

  /// Calls the operation registered as `name` now, with `arg` converted to its parameter
  /// (a missing argument reads as 0 or ""). Returns false if none is registered.
  bool SendCall(std::string_view name, const CallArg& arg = {});
  bool HasCall(std::string_view name) const { return calls.find(name) != calls.end(); }

 protected:
  Component() = default;
  Component(const Component& other);
  Component& operator=(const Component&) = delete;

  /// Makes a member operation callable by name (delayed calls, animation events, tweens'
  /// step callbacks). The copy of a component keeps its registrations.
  template <class T>
  void RegisterCall(std::string name, void (T::*operation)()) {
    calls[std::move(name)] = [operation](Component& self, const CallArg&) {
      (static_cast<T&>(self).*operation)();
    };
  }
  template <class T>
  void RegisterCall(std::string name, void (T::*operation)(int)) {
    calls[std::move(name)] = [operation](Component& self, const CallArg& a) {
      (static_cast<T&>(self).*operation)(ArgAsInt(a));
    };
  }
  template <class T>
  void RegisterCall(std::string name, void (T::*operation)(float)) {
    calls[std::move(name)] = [operation](Component& self, const CallArg& a) {
      (static_cast<T&>(self).*operation)(ArgAsFloat(a));
    };
  }
  template <class T>
  void RegisterCall(std::string name, void (T::*operation)(std::string)) {
    calls[std::move(name)] = [operation](Component& self, const CallArg& a) {
      (static_cast<T&>(self).*operation)(ArgAsString(a));
    };
  }

  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnStart() {}
  virtual void OnUpdate() {}
  virtual void OnLateUpdate() {}
  virtual void OnDestroy() {}

 private:
  friend class SceneObject;
  friend class Scene;
  friend class DelayedCalls;
  friend class ComponentCast;

  using Cloner = std::unique_ptr<Component> (*)(const Component&);
  bool CallByName(const std::string& name);
  static int ArgAsInt(const CallArg& a);
  static float ArgAsFloat(const CallArg& a);
  static std::string ArgAsString(const CallArg& a);

  SceneObject* owner = nullptr;
  std::string_view typeName;
  Cloner cloner = nullptr;
  std::uint32_t kind = 0;  // ComponentCast's number of the concrete class
  bool hasUpdate = true;      // has an OnUpdate of its own (HookOverrides)
  bool hasLateUpdate = true;  // has an OnLateUpdate of its own
  std::map<std::string, std::function<void(Component&, const CallArg&)>, std::less<>> calls;
  std::uint64_t creationOrder = 0;
  bool enabled = true;
  bool created = false;
  bool started = false;
  bool enableSent = false;  // OnEnable delivered and not yet matched by OnDisable
  bool destroying = false;
};

}  // namespace platform
