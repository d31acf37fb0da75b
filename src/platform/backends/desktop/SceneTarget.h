#pragma once
#include <glm/vec2.hpp>

namespace platform {

/// The off-screen framebuffer the 3D part of a frame is drawn into, at the render scale's size
/// and with the multisampling asked for, then filtered up onto the window's framebuffer, so
/// the interface drawn after it stays sharp at the window's own resolution. Colour, depth and
/// stencil (the hidden-fighter pass needs it). Lives inside one GL context.
class SceneTarget {
 public:
  SceneTarget() = default;
  ~SceneTarget();
  SceneTarget(const SceneTarget&) = delete;
  SceneTarget& operator=(const SceneTarget&) = delete;

  /// Binds a target of `size` pixels with `samples` per pixel (1: none; more is clamped to
  /// what the context offers) for drawing, remade only when either changes.
  void Bind(glm::ivec2 size, int samples);
  /// Resolves and copies what was drawn onto framebuffer 0 over `pixels`, then binds that.
  void Present(glm::ivec2 pixels);
  /// Samples per pixel of the bound target (1 when the context offers no multisampling).
  int Samples() const { return samples; }

 private:
  void Release();

  glm::ivec2 size{0, 0};
  int samples = 0;
  unsigned framebuffer = 0;
  unsigned colour = 0;
  unsigned depthStencil = 0;
  // With multisampling the samples resolve here before the scaled copy (one blit cannot do both).
  unsigned resolveFramebuffer = 0;
  unsigned resolveColour = 0;
};

}  // namespace platform
