#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/scene/FrameStep.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneService.h"
#include "platform/time/DelayedCalls.h"
#include "platform/time/RoutineScheduler.h"

namespace platform {

class Clock;

/// Owns scene objects, their components, their routines and delayed calls, and the
/// per-scene services. Destruction is deferred to the end of the frame.
class Scene {
 public:
  /// A dormant scene holds objects whose hooks wait: nothing in it is active in the
  /// hierarchy until Wake (scenes loaded in the background, the resource store).
  Scene(std::string name, const Clock& clock, bool dormant = false);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return name; }
  bool IsDormant() const { return dormant; }
  /// Ends dormancy: every object active by its own flags gets its OnCreate/OnEnable now.
  void Wake();
  const Clock& GetClock() const { return clock; }

  /// A builder that cannot make the scene (bad content data) says why; the engine then drops
  /// the scene, logging the reason, instead of running it. Empty while the build is fine.
  void FailBuild(std::string reason) { buildError = std::move(reason); }
  const std::string& BuildError() const { return buildError; }

  /// A builder with much to make splits the work: each stage added here runs after the
  /// builder and the stages before it. A background load runs one a frame, so its progress
  /// climbs; other loads run them all at once. A failed build runs no further stage.
  void AddBuildStage(std::function<void(Scene&)> stage) { buildStages.push_back(std::move(stage)); }
  /// Build stages still to run.
  std::size_t BuildStagesLeft() const { return buildStages.size(); }
  /// Runs the next build stage; false if none is left or the build has failed.
  bool RunBuildStage();
  /// Runs every build stage left, stopping at a failure.
  void FinishBuild() {
    while (RunBuildStage()) {
    }
  }

  /// A new active object at the origin, under `parent` (nullptr: a root).
  SceneObject& CreateObject(std::string objectName, Transform* parent = nullptr);

  /// Copies `original` (from any scene) and its descendants with every component's current
  /// field values, at a world position and rotation, under `parent` if given. Handles that
  /// point inside the original point to the matching part of the copy; others are kept.
  SceneObject& Instantiate(const SceneObject& original, const glm::vec3& position,
                           const glm::quat& rotation, Transform* parent = nullptr);
  /// Copies `original` under `parent` keeping the original's local placement.
  SceneObject& Instantiate(const SceneObject& original, Transform* parent);

  /// Destroys the object and its children at the end of this frame, or after `delay`
  /// scaled seconds (then at the end of that frame). Handles read empty from then on.
  void Destroy(SceneObject& object, float delay = 0.f);
  /// Destroys one component at the end of this frame.
  void Destroy(Component& component);

  /// First active object of that name in creation order; "a/b" walks down from a root.
  SceneObject* Find(std::string_view nameOrPath) const;
  /// Like Find, but inactive objects count too.
  SceneObject* FindIncludingInactive(std::string_view nameOrPath) const;

  /// Components of kind T on objects active in the hierarchy, in creation order.
  template <class T>
  std::vector<T*> FindComponents() const {
    std::vector<T*> out;
    for (Component* c : components)
      if (c && !c->destroying && c->owner->ActiveInHierarchy())
        if (auto* t = ComponentCast::To<T>(c)) out.push_back(t);
    return out;
  }
  /// FindComponents without the list: `visit(T&)` for each, in creation order. The visit must
  /// not add components to the scene.
  template <class T, class Visit>
  void VisitComponents(Visit&& visit) const {
    for (Component* c : components)
      if (c && !c->destroying && c->owner->ActiveInHierarchy())
        if (auto* t = ComponentCast::To<T>(c)) visit(*t);
  }
  template <class T>
  T* FindComponent() const {
    for (Component* c : components)
      if (c && !c->destroying && c->owner->ActiveInHierarchy())
        if (auto* t = ComponentCast::To<T>(c)) return t;
    return nullptr;
  }

  /// Root objects in sibling order.
  const std::vector<Transform*>& Roots() const { return roots; }
  /// Every object, in creation order.
  std::vector<SceneObject*> Objects() const;
  std::size_t ObjectCount() const { return objects.size(); }
  /// Objects created or copied in this scene so far, destroyed ones included (a frame that
  /// changed it spawned something).
  std::uint64_t ObjectsMade() const { return objectsMade; }
  /// Changes whenever the scene adds a component or activates or enables anything (what can
  /// add to a FindComponents result), and differs between scenes: a key for keeping one.
  struct FindKey {
    std::uint64_t scene = 0, components = 0, activations = 0;
    friend bool operator==(const FindKey&, const FindKey&) = default;
  };
  FindKey FindComponentsKey() const { return {serial, nextCreationOrder, activations}; }

  /// The scene's service of kind S, made on first use.
  template <class S>
  S& Service() {
    auto it = services.find(typeid(S));
    if (it != services.end()) return static_cast<S&>(*it->second);
    auto owned = std::make_unique<S>(*this);
    S& ref = *owned;
    serviceOrder.push_back(owned.get());
    services.emplace(typeid(S), std::move(owned));
    return ref;
  }
  template <class S>
  S* FindService() const {
    auto it = services.find(typeid(S));
    return it == services.end() ? nullptr : static_cast<S*>(it->second.get());
  }

  RoutineScheduler& Routines() { return routines; }
  DelayedCalls& Calls() { return calls; }

  // Frame steps, called by the engine's frame loop in its order.
  void RunServices(FrameStep step);
  void StartPending();
  void UpdateAll();
  void RunDelayedCallsAndRoutines();
  void LateUpdateAll();
  void EndOfFrame();

 private:
  friend class SceneObject;
  friend class Transform;
  friend class Component;

  void Register(Component& component);
  void DestroyNow(SceneObject& object);
  void DestroyComponentNow(Component& component);
  SceneObject* FindImpl(std::string_view nameOrPath, bool includeInactive) const;
  SceneObject& CopyTree(const SceneObject& original, Transform* parent);

  std::string name;
  std::string buildError;
  std::deque<std::function<void(Scene&)>> buildStages;
  const Clock& clock;
  std::vector<std::unique_ptr<SceneObject>> objects;  // creation order
  std::vector<Transform*> roots;
  std::vector<Component*> components;  // creation order; nulls compacted at end of frame
  // Creation order; those StartPending has not started. Plain ids, not Refs: a Ref copied
  // while a template is copied would be pointed into the copy.
  std::vector<HandleId> notStarted;
  // A component waiting in notStarted can start only once something becomes active or
  // enabled; until then StartPending looks only at those added since its last look.
  std::uint64_t activations = 0;
  std::uint64_t activationsSeen = ~std::uint64_t{0};
  std::size_t notStartedSeen = 0;  // the leading entries of notStarted checked since
  std::uint64_t nextCreationOrder = 0;
  const std::uint64_t serial = NextSerial();
  static std::uint64_t NextSerial() {
    static std::uint64_t scenes = 0;
    return ++scenes;
  }
  std::uint64_t objectsMade = 0;
  std::vector<Ref<SceneObject>> destroyQueue;
  std::vector<Ref<Component>> componentDestroyQueue;
  // What EndOfFrame is destroying, swapped with the queues so both keep their room.
  std::vector<Ref<SceneObject>> destroyingObjects;
  std::vector<Transform*> destroyStack;      // within DestroyNow
  std::vector<Transform*> propagationStack;  // within SceneObject::PropagateActive
  std::vector<Ref<Component>> destroyingComponents;
  struct DelayedDestroy {
    Ref<SceneObject> object;
    double due;
  };
  std::vector<DelayedDestroy> delayedDestroys;
  std::unordered_map<std::type_index, std::unique_ptr<SceneService>> services;
  std::vector<SceneService*> serviceOrder;
  RoutineScheduler routines;
  DelayedCalls calls;
  bool componentsDirty = false;
  bool dormant = false;
};

/// VisitComponents<T> for one who asks every frame: the components found are kept, and looked
/// for again only once the scene has added a component or activated something since, so the
/// visits are the same, in the same order.
template <class T>
class KeptComponents {
 public:
  template <class Visitor>
  void Visit(const Scene& scene, Visitor&& visit) {
    if (const Scene::FindKey now = scene.FindComponentsKey(); !(now == key)) {
      key = now;
      found.clear();
      scene.VisitComponents<T>([&](T& t) { found.emplace_back(&t); });
    }
    for (const Ref<T>& ref : found)
      if (T* t = ref.Get(); t && !t->IsDestroying() && t->Object().ActiveInHierarchy()) visit(*t);
  }

 private:
  Scene::FindKey key;
  std::vector<Ref<T>> found;
};

}  // namespace platform
