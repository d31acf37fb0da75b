#pragma once
#include "platform/render/Renderer.h"

namespace platform {

/// Draws its mesh rigidly at its object's placement, with the material slots of Renderer.
class MeshRenderer final : public Renderer {
 public:
  MeshRenderer() = default;
  MeshRenderer(const MeshRenderer&) = default;
};

}  // namespace platform
