/*
 * Answers what the opacity groups on an object and its ancestors add up to. The static queries
 * share one walk up the Transform parents and fold each group into a starting value of 1 or true,
 * so an object without groups is opaque, interactable and blocks pointers.
 */
#include "platform/ui/OpacityGroup.h"

#include <algorithm>

#include "platform/scene/SceneObject.h"

namespace platform {

namespace {

// Calls `visit` for each active, enabled group governing `object`, nearest first.
template <class Visit>
void ForGoverningGroups(const SceneObject& object, Visit visit) {
  for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
    bool stop = false;
    for (const OpacityGroup* g : t->Object().GetComponents<OpacityGroup>()) {
      if (!g->IsActiveAndEnabled()) continue;
      visit(*g);
      // The other groups on this object still count; only the parents are cut off.
      stop = stop || g->ignoreParentGroups;
    }
    if (stop) return;
  }
}

}  // namespace

void OpacityGroup::SetAlpha(float value) { alpha = std::clamp(value, 0.f, 1.f); }

float OpacityGroup::AlphaAt(const SceneObject& object) {
  float a = 1.f;
  ForGoverningGroups(object, [&a](const OpacityGroup& g) { a *= g.Alpha(); });
  return a;
}

bool OpacityGroup::InteractableAt(const SceneObject& object) {
  bool ok = true;
  ForGoverningGroups(object, [&ok](const OpacityGroup& g) { ok = ok && g.interactable; });
  return ok;
}

bool OpacityGroup::BlocksPointerAt(const SceneObject& object) {
  bool blocks = true;
  ForGoverningGroups(object, [&blocks](const OpacityGroup& g) { blocks = blocks && g.blocksPointer; });
  return blocks;
}

}  // namespace platform
