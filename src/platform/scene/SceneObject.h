#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentCast.h"
#include "platform/scene/Transform.h"

namespace platform {

class Scene;

/// Returns a class name without namespaces or template arguments, for logs and dumps.
std::string_view ShortTypeName(const std::type_info& type);

/// Whether class T has its own OnUpdate / OnLateUpdate (or a base between it and Component
/// has): the frame steps skip calling the empty ones. A final class is taken to have both.
template <class T, bool = std::is_final_v<T>>
struct HookOverrides {
  // Derived from T to be allowed to name its protected hooks; never made.
  struct Probe : T {
    static constexpr bool update = !std::is_same_v<decltype(&Probe::OnUpdate), void (Component::*)()>;
    static constexpr bool lateUpdate = !std::is_same_v<decltype(&Probe::OnLateUpdate), void (Component::*)()>;
  };
  static constexpr bool update = Probe::update;
  static constexpr bool lateUpdate = Probe::lateUpdate;
};
template <class T>
struct HookOverrides<T, true> {
  static constexpr bool update = true;
  static constexpr bool lateUpdate = true;
};

/// A node of a scene: a name, an active flag, a physics layer (0-31), one Transform and
/// components. Made by Scene::CreateObject or Scene::Instantiate; owned by its scene.
class SceneObject : public Trackable {
 public:
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;
  ~SceneObject();

  const std::string& Name() const { return name; }
  void SetName(std::string n) { name = std::move(n); }

  /// The object's own flag.
  bool ActiveSelf() const { return activeSelf; }
  /// Its own flag and every ancestor's.
  bool ActiveInHierarchy() const { return activeInHierarchy; }
  /// Sends OnEnable/OnDisable down the subtree and ends routines of objects switched off.
  void SetActive(bool value);

  int Layer() const { return layer; }
  void SetLayer(int value);

  Transform& GetTransform() { return transform; }
  const Transform& GetTransform() const { return transform; }
  Scene& GetScene() const { return *scene; }
  /// True from the Destroy call until the object is gone at the end of the frame.
  bool IsDestroying() const { return destroying; }

  /// Adds a component constructed from `args`. On an active object it gets OnCreate and
  /// OnEnable before this returns; OnStart comes in the next start step.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from platform::Component");
    static_assert(std::is_copy_constructible_v<T>,
                  "components must be copy-constructible so template objects can be copied");
    auto owned = std::unique_ptr<T>(new T(std::forward<Args>(args)...));
    T& ref = *owned;
    // Through the base: a component's own field of the same name must not catch these.
    Component& base = ref;
    base.typeName = ShortTypeName(typeid(T));
    base.kind = ComponentCast::KindOf<T>();
    base.hasUpdate = HookOverrides<T>::update;
    base.hasLateUpdate = HookOverrides<T>::lateUpdate;
    base.cloner = [](const Component& c) -> std::unique_ptr<Component> {
      return std::unique_ptr<Component>(new T(static_cast<const T&>(c)));
    };
    Attach(std::move(owned));
    return ref;
  }

  /// First component of kind T (or derived from it) on this object, or nullptr.
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components)
      if (auto* t = ComponentCast::To<T>(c.get()); t && !c->destroying) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components)
      if (auto* t = ComponentCast::To<T>(c.get()); t && !c->destroying) out.push_back(t);
    return out;
  }
  /// First T on this object or its descendants, depth first; inactive ones only if asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform.Children())
      if (T* t = child->Object().template GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

  /// Calls the operation `name` on every component of this object that registered it, in
  /// component order. Returns how many received it.
  int SendCall(std::string_view name, const CallArg& arg = {});

  /// Path of names from the root, separated by '/'.
  std::string Path() const;

 private:
  friend class Scene;
  friend class Transform;
  SceneObject(Scene& scene, std::string name);

  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy) return;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (Transform* child : transform.Children())
      child->Object().CollectInChildren(out, includeInactive);
  }
  void Attach(std::unique_ptr<Component> component);
  /// Recomputes activeInHierarchy below a change and sends the hooks.
  void PropagateActive();

  Scene* scene;
  std::string name;
  Transform transform{*this};
  std::vector<std::unique_ptr<Component>> components;
  int layer = 0;
  bool activeSelf = true;
  bool activeInHierarchy = true;
  bool destroying = false;
};

}  // namespace platform
