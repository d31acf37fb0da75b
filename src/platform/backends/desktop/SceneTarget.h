#pragma once
#include <string>

#include <glm/vec2.hpp>

#include "platform/backends/desktop/GlProgram.h"

namespace platform {

class QuadBatch;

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

  /// Compiles its copy program; false with `error`.
  bool Build(std::string& error);
  /// Binds a target of `size` pixels with `samples` per pixel (1: none; more is clamped to
  /// what the context offers) for drawing, remade only when either changes.
  void Bind(glm::ivec2 size, int samples);
  /// Resolves what was drawn and draws it filtered onto framebuffer 0 over `pixels` (left
  /// bound) as one plain textured quad: on a software rasteriser that costs a fraction of a
  /// scaling blit.
  void Present(glm::ivec2 pixels, QuadBatch& quads);
  /// Samples per pixel of the bound target (1 when the context offers no multisampling).
  int Samples() const { return samples; }

 private:
  void Release();

  GlProgram copy;
  glm::ivec2 size{0, 0};
  int samples = 0;
  unsigned framebuffer = 0;
  unsigned colour = 0;  // a texture without multisampling, else a renderbuffer
  unsigned depthStencil = 0;
  // With multisampling the samples resolve into this texture's framebuffer before the quad.
  unsigned resolveFramebuffer = 0;
  unsigned texture = 0;
};

}  // namespace platform
