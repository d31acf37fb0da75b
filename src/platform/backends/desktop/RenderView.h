#pragma once
#include <cstdint>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace platform {

/// What one frame is drawn from: the drawable's size and, when a camera sees the scene, its
/// matrices and axes in world space. Valid for the frame it was made in.
struct RenderView {
  glm::ivec2 pixels{1, 1};
  bool hasCamera = false;
  glm::mat4 view{1.f};
  glm::mat4 projection{1.f};
  glm::mat4 viewProjection{1.f};
  glm::vec3 cameraPosition{0.f};
  /// The camera's right and up in world space (camera-facing quads are built on them).
  glm::vec3 right{1.f, 0.f, 0.f};
  glm::vec3 up{0.f, 1.f, 0.f};
};

/// Counts of the last frame drawn.
struct RenderStats {
  int drawCalls = 0;
  std::uint64_t triangles = 0;
  int renderers = 0;
  int particles = 0;
  int shadows = 0;
  int uiGraphics = 0;
  int textBlocks = 0;
};

}  // namespace platform
