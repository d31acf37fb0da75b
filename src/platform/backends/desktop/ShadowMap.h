#pragma once
#include <string>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/backends/desktop/GlProgram.h"
#include "platform/backends/desktop/RenderView.h"

namespace platform {

/// The sun's shadow map: the depth of every caster seen from the sun, in an orthographic box
/// around the ground the camera sees. The box keeps its size while the camera only moves (its
/// radius steps by whole units) and its middle is snapped to the map's texels, so shadow edges
/// stay put as the camera follows the player instead of crawling a texel at a time. Casters
/// draw between Begin and End; lit surfaces then read the map through WorldToMap (a depth
/// texture compared by the sampler: GL_COMPARE_REF_TO_TEXTURE, linear, so each read is a
/// 2 × 2 filtered test). Lives inside one GL context.
class ShadowMap {
 public:
  /// Texels on each side of the map.
  static constexpr int kSize = 2048;
  /// How far from the camera the box reaches over ground it sees to the horizon (world units).
  static constexpr float kMaxReach = 45.f;
  /// Along the light the box reaches this far either side of the ground seen: tall scenery
  /// behind the camera still casts.
  static constexpr float kDepthReach = 100.f;

  /// The box: the sun's view and projection, and the world size of one texel.
  struct Box {
    glm::mat4 viewProjection{1.f};
    float texel = 0.f;
  };
  /// The box for a sun shining along `sunDirection` (unit) over the ground at `groundHeight`
  /// that `view` sees, as far as `reach` from the camera.
  static Box Fit(const glm::vec3& sunDirection, const RenderView& view, float groundHeight, float reach = kMaxReach);

  ShadowMap() = default;
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  /// Compiles the depth program and makes the map; false with `error`.
  bool Build(std::string& error);
  /// Binds the map (cleared) for casters in `box`; the framebuffer and viewport bound before
  /// come back at End.
  void Begin(const Box& box);
  /// The next caster's model matrix (identity for shapes already bent into world space).
  void SetModel(const glm::mat4& model);
  void End();

  /// World space to the map's texture coordinates (x, y) and depth (z), each 0 to 1 inside the box.
  const glm::mat4& WorldToMap() const { return worldToMap; }
  /// World size of one texel of the last box, and that length along the light in map depth.
  float Texel() const { return texel; }
  float TexelDepth() const { return texel / (2.f * kDepthReach); }
  /// The depth texture.
  unsigned Texture() const { return texture; }

 private:
  GlProgram depth;
  unsigned texture = 0;
  unsigned framebuffer = 0;
  glm::mat4 viewProjection{1.f};
  glm::mat4 worldToMap{1.f};
  float texel = 0.f;
  int restoreFramebuffer = 0;
  int restoreViewport[4] = {0, 0, 1, 1};
};

}  // namespace platform
