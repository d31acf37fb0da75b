/*
 * Keeps each object's activeInHierarchy flag in step with its own flag, its parent's flag and the
 * scene's dormancy, and turns each change into component hooks. SetActive and Transform::SetParent
 * both end in PropagateActive, which carries the change down the subtree, while Attach sends a
 * component added to an active object the same hooks at once. The created and enableSent flags of
 * a component are set before its hooks run, so a hook that changes the hierarchy again causes no
 * repeated call.
 */
#include "platform/scene/SceneObject.h"

#include <cxxabi.h>

#include <cstdlib>
#include <mutex>
#include <set>

#include "platform/core/Log.h"
#include "platform/scene/Scene.h"

namespace platform {

std::string_view ShortTypeName(const std::type_info& type) {
  // Names are interned so the views stay valid for the program's life.
  static std::set<std::string, std::less<>> interned;
  int status = 0;
  char* raw = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string full = (status == 0 && raw) ? raw : type.name();
  std::free(raw);
  // Template arguments go first, so that a "::" inside them cannot be taken for the last one:
  // "a::Box<b::Item>" becomes "a::Box", then "Box".
  if (auto lt = full.find('<'); lt != std::string::npos) full.resize(lt);
  if (auto colon = full.rfind("::"); colon != std::string::npos) full = full.substr(colon + 2);
  return *interned.insert(std::move(full)).first;
}

SceneObject::SceneObject(Scene& scene, std::string name) : scene(&scene), name(std::move(name)) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetLayer(int value) {
  if (value < 0 || value > 31) {
    Log::Write("SetLayer: layer " + std::to_string(value) + " of '" + name + "' is outside 0-31; kept " +
               std::to_string(layer));
    return;
  }
  layer = value;
}

void SceneObject::SetActive(bool value) {
  if (activeSelf == value) return;
  activeSelf = value;
  PropagateActive();
}

void SceneObject::PropagateActive() {
  const Transform* p = transform.Parent();
  // Reads only the parent's stored flag, not the whole chain, so a parent must be updated before
  // its children are visited.
  const bool now = activeSelf && !scene->dormant && (!p || p->Object().activeInHierarchy);
  if (now == activeInHierarchy) return;
  activeInHierarchy = now;
  if (now) {
    ++scene->activations;
    transform.MarkLayoutStale();
  }
  // A hook may flip this object again; the nested propagation then owns the rest.
  for (std::size_t i = 0; i < components.size(); ++i) {
    if (activeInHierarchy != now) return;
    Component& c = *components[i];
    if (c.destroying) continue;
    if (now) {
      if (!c.created) {
        c.created = true;
        c.OnCreate();
      }
      // Checked again because OnCreate may have switched the object off.
      if (activeInHierarchy && c.enabled && !c.enableSent) {
        c.enableSent = true;
        c.OnEnable();
      }
    } else {
      if (c.enableSent) {
        c.enableSent = false;
        c.OnDisable();
      }
      // Runs whether or not OnDisable was sent, so routines of a disabled component end too.
      scene->routines.StopAll(c);
    }
  }
  // The children as they were, on a stack every propagation shares (a copy per object would
  // allocate each time something with children is shown).
  std::vector<Transform*>& stack = scene->propagationStack;
  // Nested propagations push above this range and cut back to their own base. Their pushes may
  // reallocate the vector, hence indexes instead of iterators.
  const std::size_t base = stack.size(), count = transform.children.size();
  stack.insert(stack.end(), transform.children.begin(), transform.children.end());
  for (std::size_t i = base; i < base + count && activeInHierarchy == now; ++i) stack[i]->Object().PropagateActive();
  stack.resize(base);
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.owner = this;
  components.push_back(std::move(component));
  scene->Register(c);
  if (activeInHierarchy) {
    c.created = true;
    c.OnCreate();
    // If OnCreate switched the object off and on again, the nested propagation has already sent
    // OnEnable, and enableSent stops a second one.
    if (activeInHierarchy && c.enabled && !c.enableSent && !c.destroying) {
      c.enableSent = true;
      c.OnEnable();
    }
  }
}

int SceneObject::SendCall(std::string_view callName, const CallArg& arg) {
  int received = 0;
  // Index loop: a receiver may add components.
  for (std::size_t i = 0; i < components.size(); ++i) {
    Component& c = *components[i];
    if (!c.destroying && c.SendCall(callName, arg)) ++received;
  }
  return received;
}

std::string SceneObject::Path() const {
  const Transform* p = transform.Parent();
  return p ? p->Object().Path() + "/" + name : name;
}

}  // namespace platform
