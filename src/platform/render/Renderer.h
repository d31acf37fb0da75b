#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"

namespace platform {

/// What every drawn thing has: a mesh and material slots (slot i draws sub-mesh i; slots past
/// the mesh's sub-meshes draw nothing). A slot holds a shared material, drawn as it is, until
/// GetMaterial makes this renderer's own copy of it; from then on the slot draws the copy, so
/// changing it never changes another renderer. A copy of a template gets copies of the
/// template's own materials, independent of the template's.
class Renderer : public Component {
 public:
  /// The mesh drawn; nothing is drawn without one.
  std::shared_ptr<const Mesh> mesh;

  /// Material slots.
  std::size_t MaterialCount() const { return slots.size(); }
  /// Replaces every slot with these shared materials (own copies are dropped).
  void SetSharedMaterials(std::vector<std::shared_ptr<const Material>> materials);
  /// Replaces one slot's shared material and drops its own copy; `slot` below MaterialCount().
  void SetSharedMaterial(std::size_t slot, std::shared_ptr<const Material> material);
  /// The slot's shared material as given (nullptr if none), whatever its own copy holds.
  const std::shared_ptr<const Material>& SharedMaterial(std::size_t slot = 0) const;
  /// This renderer's own copy of the slot's material, made from the shared one (or a default
  /// material) on first use. Valid until the slots are replaced or the renderer goes.
  Material& GetMaterial(std::size_t slot = 0);
  /// Whether GetMaterial has made the slot's own copy.
  bool HasOwnMaterial(std::size_t slot = 0) const;
  /// What the slot draws: its own copy if made, else the shared material (nullptr: nothing).
  const Material* DrawnMaterial(std::size_t slot) const;

  /// Active, enabled and with a mesh.
  bool IsVisible() const { return IsActiveAndEnabled() && mesh != nullptr; }
  /// Mesh space to world space for a mesh drawn rigidly (the object's world matrix).
  glm::mat4 WorldMatrix() const;

 protected:
  Renderer() = default;
  Renderer(const Renderer&) = default;

 private:
  struct Slot {
    std::shared_ptr<const Material> shared;
    std::optional<Material> own;
  };
  bool SlotOk(std::size_t slot, const char* operation) const;

  std::vector<Slot> slots;
};

}  // namespace platform
