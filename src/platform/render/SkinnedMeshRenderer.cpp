/*
 * Builds the matrices that bend a skinned mesh, reading each bone's current world placement on
 * every call.
 */
#include "platform/render/SkinnedMeshRenderer.h"

#include "platform/scene/SceneObject.h"

namespace platform {

std::vector<glm::mat4> SkinnedMeshRenderer::SkinMatrices() const {
  std::vector<glm::mat4> out;
  if (!mesh || !mesh->IsSkinned()) return out;
  const std::vector<glm::mat4>& bindPoses = mesh->BindPoses();
  out.reserve(bindPoses.size());
  const glm::mat4 own = WorldMatrix();
  for (std::size_t i = 0; i < bindPoses.size(); ++i) {
    const SceneObject* bone = i < bones.size() ? bones[i].Get() : nullptr;
    // Applied right to left: mesh space to bone space, then bone space to world.
    out.push_back(bone ? bone->GetTransform().WorldMatrix() * bindPoses[i] : own);
  }
  return out;
}

}  // namespace platform
