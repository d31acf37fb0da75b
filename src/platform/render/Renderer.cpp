/*
 * Keeps a renderer's material slots, each a shared material plus an optional private copy that
 * wins when drawn. GetMaterial fills the copy and both setters clear it. Those three and
 * SharedMaterial report a bad slot through SlotOk, while HasOwnMaterial and DrawnMaterial treat
 * one as simply empty.
 */
#include "platform/render/Renderer.h"

#include <string>

#include "platform/core/Assert.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace platform {

bool Renderer::SlotOk(std::size_t slot, const char* operation) const {
  if (slot < slots.size()) return true;
  PLATFORM_ASSERT(false, std::string(operation) + ": material slot " + std::to_string(slot) + " of '" +
                          Object().Name() + "' is past its " + std::to_string(slots.size()) +
                          " slots; size them with SetSharedMaterials");
  return false;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<const Material>> materials) {
  slots.clear();
  for (auto& m : materials) slots.push_back({std::move(m), std::nullopt});
}

void Renderer::SetSharedMaterial(std::size_t slot, std::shared_ptr<const Material> material) {
  if (!SlotOk(slot, "SetSharedMaterial")) return;
  slots[slot] = {std::move(material), std::nullopt};
}

const std::shared_ptr<const Material>& Renderer::SharedMaterial(std::size_t slot) const {
  // Static because the function returns a reference, which must outlive the call.
  static const std::shared_ptr<const Material> kNone;
  return SlotOk(slot, "SharedMaterial") ? slots[slot].shared : kNone;
}

Material& Renderer::GetMaterial(std::size_t slot) {
  if (!SlotOk(slot, "GetMaterial")) {
    // The assert hook returned: hand out scratch space rather than touch a slot that is not there.
    static Material scratch;
    // Reset each time so that edits made through an earlier bad call do not show up in this one.
    scratch = Material();
    return scratch;
  }
  Slot& s = slots[slot];
  // The copy is taken once; a slot with no shared material starts from a default one.
  if (!s.own) s.own = s.shared ? *s.shared : Material();
  return *s.own;
}

bool Renderer::HasOwnMaterial(std::size_t slot) const { return slot < slots.size() && slots[slot].own; }

const Material* Renderer::DrawnMaterial(std::size_t slot) const {
  if (slot >= slots.size()) return nullptr;
  const Slot& s = slots[slot];
  return s.own ? &*s.own : s.shared.get();
}

glm::mat4 Renderer::WorldMatrix() const { return GetTransform().WorldMatrix(); }

}  // namespace platform
