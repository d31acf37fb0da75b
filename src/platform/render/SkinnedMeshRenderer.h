#pragma once
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/render/Renderer.h"
#include "platform/scene/Ref.h"

namespace platform {

class SceneObject;

/// Draws a skinned mesh bent by bones: scene objects (usually children of the model) whose
/// world placement moves the vertices weighted to them. Bone i pairs with the mesh's bind
/// pose i. A copy of a template points its bones at the matching objects of the copy.
class SkinnedMeshRenderer final : public Renderer {
 public:
  SkinnedMeshRenderer() = default;
  SkinnedMeshRenderer(const SkinnedMeshRenderer&) = default;

  std::vector<Ref<SceneObject>> bones;
  /// The top of the skeleton (for tools and dumps; skinning does not need it).
  Ref<SceneObject> rootBone;

  /// Mesh space to world space for each bind pose of the mesh: bone world × bind pose. A bone
  /// that is missing or gone takes the renderer's own world matrix, so its vertices keep their
  /// bind-pose place on the model. Empty without a skinned mesh.
  std::vector<glm::mat4> SkinMatrices() const;
};

}  // namespace platform
