#include "platform/scene/Scene.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/time/Clock.h"

namespace platform {

Scene::Scene(std::string name, const Clock& clock, bool dormant)
    : name(std::move(name)), clock(clock), routines(clock), calls(clock), dormant(dormant) {}

// The flag has to drop first, because PropagateActive counts objects of a dormant scene as
// inactive and would send nothing. The roots are copied since hooks may add or move some.
void Scene::Wake() {
  if (!dormant) return;
  dormant = false;
  const auto rootsCopy = roots;
  for (Transform* root : rootsCopy) root->Object().PropagateActive();
}

// A stage that fails the build still returns true; the next call sees the reason and stops,
// leaving later stages queued. An empty reason does not count as failure.
bool Scene::RunBuildStage() {
  if (buildStages.empty() || !buildError.empty()) return false;
  // Taken off first: a stage may add stages of its own.
  const std::function<void(Scene&)> stage = std::move(buildStages.front());
  buildStages.pop_front();
  stage(*this);
  return true;
}

Scene::~Scene() {
  // Components hear OnDisable/OnDestroy while the services they may talk to still exist.
  const auto rootsCopy = roots;
  for (Transform* root : rootsCopy) DestroyNow(root->Object());
  objects.clear();
  serviceOrder.clear();
  services.clear();
}

SceneObject& Scene::CreateObject(std::string objectName, Transform* parent) {
  auto owned = std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(objectName)));
  SceneObject& obj = *owned;
  obj.id = HandleTable::Allocate(&obj);
  obj.activeInHierarchy = !dormant;
  objects.push_back(std::move(owned));
  ++objectsMade;
  roots.push_back(&obj.transform);
  if (parent) {
    obj.transform.SetParent(parent, false);
  }
  return obj;
}

void Scene::Register(Component& component) {
  if (component.id.IsEmpty()) component.id = HandleTable::Allocate(&component);
  component.creationOrder = nextCreationOrder++;
  components.push_back(&component);
  if (!component.started) notStarted.push_back(component.Id());
}

std::vector<SceneObject*> Scene::Objects() const {
  std::vector<SceneObject*> out;
  out.reserve(objects.size());
  for (const auto& o : objects) out.push_back(o.get());
  return out;
}

namespace {
// Lists a parent before its children, with the root at index 0; CopyTree depends on both.
void CollectTree(const SceneObject& root, std::vector<const SceneObject*>& out) {
  out.push_back(&root);
  for (const Transform* c : root.GetTransform().Children()) CollectTree(c->Object(), out);
}
}  // namespace

SceneObject& Scene::CopyTree(const SceneObject& original, Transform* parent) {
  // Ids of the whole copy are reserved first, so handles between any two parts of the
  // original can be pointed at the copy while the components are copied.
  std::vector<const SceneObject*> tree;
  CollectTree(original, tree);
  std::unordered_map<std::uint64_t, HandleId> remap;
  std::vector<HandleId> objectIds;
  std::vector<std::vector<HandleId>> componentIds(tree.size());
  for (std::size_t i = 0; i < tree.size(); ++i) {
    objectIds.push_back(HandleTable::Allocate(nullptr));
    remap[tree[i]->Id().Key()] = objectIds.back();
    for (const auto& c : tree[i]->components) {
      if (c->destroying) continue;
      componentIds[i].push_back(HandleTable::Allocate(nullptr));
      remap[c->Id().Key()] = componentIds[i].back();
    }
  }

  std::vector<SceneObject*> copies;
  const HandleRemap active(&remap);
  for (std::size_t i = 0; i < tree.size(); ++i) {
    const SceneObject& src = *tree[i];
    auto owned = std::unique_ptr<SceneObject>(new SceneObject(*this, src.name));
    SceneObject& obj = *owned;
    obj.id = objectIds[i];
    HandleTable::Bind(obj.id, &obj);
    obj.layer = src.layer;
    obj.activeSelf = src.activeSelf;
    obj.activeInHierarchy = false;  // hooks go out once the whole copy is in place
    obj.transform.localPosition = src.transform.localPosition;
    obj.transform.localRotation = src.transform.localRotation;
    obj.transform.localScale = src.transform.localScale;
    objects.push_back(std::move(owned));
    ++objectsMade;
    if (i == 0) {
      obj.transform.parent = parent;
      (parent ? parent->children : roots).push_back(&obj.transform);
    } else {
      // Parents come before their children in `tree`.
      const auto parentIndex = static_cast<std::size_t>(
          std::find(tree.begin(), tree.end(), &src.transform.Parent()->Object()) - tree.begin());
      Transform& p = copies[parentIndex]->transform;
      obj.transform.parent = &p;
      p.children.push_back(&obj.transform);
    }
    std::size_t k = 0;
    for (const auto& c : src.components) {
      if (c->destroying) continue;
      std::unique_ptr<Component> copy = c->cloner(*c);
      copy->owner = &obj;
      copy->id = componentIds[i][k++];
      HandleTable::Bind(copy->id, copy.get());
      Register(*copy);
      obj.components.push_back(std::move(copy));
    }
    copies.push_back(&obj);
  }
  return *copies.front();
}

// Placement comes before PropagateActive so that OnCreate and OnEnable see it. CopyTree leaves the
// copy inactive, which gives PropagateActive a change to act on; in a dormant scene it finds none
// and the hooks wait for Wake.
SceneObject& Scene::Instantiate(const SceneObject& original, const glm::vec3& position,
                                const glm::quat& rotation, Transform* parent) {
  SceneObject& copy = CopyTree(original, parent);
  copy.transform.SetPosition(position);
  copy.transform.SetRotation(rotation);
  copy.PropagateActive();
  return copy;
}

SceneObject& Scene::Instantiate(const SceneObject& original, Transform* parent) {
  SceneObject& copy = CopyTree(original, parent);
  copy.PropagateActive();
  return copy;
}

// Queues are per scene, so a foreign object is passed to its owner. A delayed request leaves the
// destroying flag unset, so an immediate Destroy can still overtake it; the flag then drops
// repeats.
void Scene::Destroy(SceneObject& object, float delay) {
  if (&object.GetScene() != this) {
    object.GetScene().Destroy(object, delay);
    return;
  }
  if (delay > 0.f) {
    delayedDestroys.push_back({Ref<SceneObject>(object), clock.Time() + delay});
    return;
  }
  if (object.destroying) return;
  object.destroying = true;
  destroyQueue.emplace_back(object);
}

void Scene::Destroy(Component& component) {
  if (component.destroying) return;
  component.destroying = true;
  componentDestroyQueue.emplace_back(component);
}

// OnDisable goes only to components that got OnEnable, and OnDestroy only to those that got
// OnCreate. The component itself is not freed here; the caller does that by erasing its owner.
void Scene::DestroyComponentNow(Component& c) {
  if (c.enableSent) {
    c.enableSent = false;
    c.OnDisable();
  }
  routines.StopAll(c);
  calls.CancelAll(c);
  if (c.created) c.OnDestroy();
  routines.StopAll(c);  // OnDestroy may not start routines that outlive it
  calls.CancelAll(c);
  HandleTable::Release(c.id);
  auto it = std::find(components.begin(), components.end(), &c);
  // Nulled, not erased, so other components keep their indices until EndOfFrame compacts the list.
  if (it != components.end()) *it = nullptr;
  componentsDirty = true;
}

void Scene::DestroyNow(SceneObject& object) {
  object.destroying = true;
  // Children go first, so a parent's OnDestroy still finds itself whole but its children gone
  // is never observed half way.
  // The children as they were, on a stack the whole descent shares (a copy per object would
  // allocate): destroying one takes it off the live list.
  const std::size_t base = destroyStack.size();
  destroyStack.insert(destroyStack.end(), object.transform.children.begin(), object.transform.children.end());
  for (std::size_t i = base; i < destroyStack.size(); ++i) DestroyNow(destroyStack[i]->Object());
  destroyStack.resize(base);
  for (auto& c : object.components) {
    c->destroying = true;
    DestroyComponentNow(*c);
  }
  object.transform.DetachFromParent();
  HandleTable::Release(object.id);
  auto it = std::find_if(objects.begin(), objects.end(),
                         [&](const auto& o) { return o.get() == &object; });
  if (it != objects.end()) objects.erase(it);
}

// For Menu/Panel/Title, each root named Menu is asked for Panel/Title until one has it. Testing
// the found object's activity covers its ancestors too. A name without a slash matches at any
// depth.
SceneObject* Scene::FindImpl(std::string_view path, bool includeInactive) const {
  const auto slash = path.find('/');
  if (slash != std::string_view::npos) {
    for (Transform* root : roots) {
      if (root->Object().Name() != path.substr(0, slash)) continue;
      Transform* t = root->Find(path.substr(slash + 1));
      if (t && (includeInactive || t->Object().ActiveInHierarchy())) return &t->Object();
    }
    return nullptr;
  }
  for (const auto& o : objects)
    if (o->name == path && !o->destroying && (includeInactive || o->activeInHierarchy))
      return o.get();
  return nullptr;
}

SceneObject* Scene::Find(std::string_view nameOrPath) const { return FindImpl(nameOrPath, false); }
SceneObject* Scene::FindIncludingInactive(std::string_view nameOrPath) const {
  return FindImpl(nameOrPath, true);
}

void Scene::RunServices(FrameStep step) {
  // The size is read on each pass, so a service first used during a Step still gets this step.
  for (std::size_t i = 0; i < serviceOrder.size(); ++i) serviceOrder[i]->Step(step);
}

void Scene::StartPending() {
  // Only the components not started yet, in creation order: the rest of the scene (most of
  // it, every frame) has nothing to do here. Those made by an OnStart wait for the next
  // frame, like those made in an update. Those kept waiting stay inactive until something
  // is activated or enabled, so until then only the newcomers need a look.
  const std::size_t count = notStarted.size();
  const std::size_t from = activations == activationsSeen ? std::min(notStartedSeen, count) : 0;
  // Taken before the hooks: what an OnStart activates is looked at in full next time.
  const std::uint64_t activationsBefore = activations;
  std::size_t kept = from;
  for (std::size_t i = from; i < count; ++i) {
    Component* c = static_cast<Component*>(HandleTable::Resolve(notStarted[i]));
    if (!c || c->started) continue;
    if (!c->IsActiveAndEnabled()) {
      if (kept != i) notStarted[kept] = notStarted[i];
      ++kept;
      continue;
    }
    c->started = true;
    c->OnStart();
  }
  notStarted.erase(notStarted.begin() + static_cast<std::ptrdiff_t>(kept),
                   notStarted.begin() + static_cast<std::ptrdiff_t>(count));
  activationsSeen = activationsBefore;
  notStartedSeen = kept;
}

void Scene::UpdateAll() {
  const std::size_t count = components.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = components[i];
    if (c && c->hasUpdate && c->started && c->IsActiveAndEnabled()) c->OnUpdate();
  }
}

void Scene::RunDelayedCallsAndRoutines() {
  calls.Step();
  routines.Step();
}

void Scene::LateUpdateAll() {
  const std::size_t count = components.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = components[i];
    if (c && c->hasLateUpdate && c->started && c->IsActiveAndEnabled()) c->OnLateUpdate();
  }
}

void Scene::EndOfFrame() {
  const double now = clock.Time() + 1e-6;
  for (auto& d : delayedDestroys)
    if (d.due <= now)
      if (SceneObject* o = d.object.Get()) Destroy(*o);
  std::erase_if(delayedDestroys, [&](const DelayedDestroy& d) { return d.due <= now || !d.object; });

  // OnDestroy may destroy more; keep going until the queues are empty.
  while (!destroyQueue.empty() || !componentDestroyQueue.empty()) {
    std::vector<Ref<Component>>& comps = destroyingComponents;
    comps.swap(componentDestroyQueue);
    for (auto& ref : comps) {
      Component* c = ref.Get();
      if (!c) continue;
      SceneObject& owner = *c->owner;
      DestroyComponentNow(*c);
      auto it = std::find_if(owner.components.begin(), owner.components.end(),
                             [&](const auto& p) { return p.get() == c; });
      if (it != owner.components.end()) owner.components.erase(it);
    }
    comps.clear();
    std::vector<Ref<SceneObject>>& objs = destroyingObjects;
    objs.swap(destroyQueue);
    for (auto& ref : objs)
      if (SceneObject* o = ref.Get()) DestroyNow(*o);
    objs.clear();
  }
  if (componentsDirty) {
    std::erase(components, nullptr);
    componentsDirty = false;
  }
}

}  // namespace platform
