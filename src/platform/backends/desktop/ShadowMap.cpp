#include "platform/backends/desktop/ShadowMap.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

#include "platform/backends/desktop/DriverAllocationScope.h"

namespace platform {

namespace {

const char* kDepthVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
uniform mat4 uMatrix;
void main() {
  gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

const char* kDepthFragment = R"(#version 300 es
precision highp float;
void main() {
}
)";

// Casters that stand at the edge of the ground seen still cast into it, and fighters there
// receive up to their heads.
constexpr float kMargin = 2.f;
constexpr float kMinRadius = 4.f;

}  // namespace

ShadowMap::~ShadowMap() {
  if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
  if (texture) glDeleteTextures(1, &texture);
}

ShadowMap::Box ShadowMap::Fit(const glm::vec3& sunDirection, const RenderView& view, float groundHeight, float reach) {
  // Where the view's corners and middle meet the ground, or as far as `reach` where they
  // pass over it (to the horizon, into the sky), set down on the ground.
  const glm::mat4 inverse = glm::inverse(view.viewProjection);
  const auto unproject = [&](float x, float y, float z) {
    const glm::vec4 p = inverse * glm::vec4(x, y, z, 1.f);
    return glm::vec3(p) / p.w;
  };
  glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (const glm::vec2 corner : {glm::vec2(-1.f, -1.f), glm::vec2(1.f, -1.f), glm::vec2(1.f, 1.f),
                                 glm::vec2(-1.f, 1.f), glm::vec2(0.f, 0.f)}) {
    const glm::vec3 from = unproject(corner.x, corner.y, -1.f);
    const glm::vec3 along = glm::normalize(unproject(corner.x, corner.y, 1.f) - from);
    float t = reach;
    if (along.y < -1e-4f && from.y > groundHeight) t = std::min(reach, (groundHeight - from.y) / along.y);
    const glm::vec3 p = from + along * t;
    lo = glm::min(lo, glm::vec2(p.x, p.z));
    hi = glm::max(hi, glm::vec2(p.x, p.z));
  }
  const glm::vec3 centre((lo.x + hi.x) * 0.5f, groundHeight, (lo.y + hi.y) * 0.5f);
  // Whole units: a camera that only moves keeps its box's size (and so its texels).
  const float radius = std::clamp(std::ceil(0.5f * glm::length(hi - lo) + kMargin), kMinRadius, reach + kMargin);

  const glm::vec3 up = std::abs(sunDirection.y) > 0.99f ? glm::vec3(0.f, 0.f, 1.f) : glm::vec3(0.f, 1.f, 0.f);
  const glm::mat4 light = glm::lookAt(glm::vec3(0.f), sunDirection, up);
  glm::vec3 middle(light * glm::vec4(centre, 1.f));
  Box box;
  box.texel = 2.f * radius / static_cast<float>(kSize);
  // On the texel grid: texel edges fall on the same world lines whatever the camera's place.
  middle.x = std::floor(middle.x / box.texel) * box.texel;
  middle.y = std::floor(middle.y / box.texel) * box.texel;
  box.viewProjection = glm::ortho(middle.x - radius, middle.x + radius, middle.y - radius, middle.y + radius,
                                  -middle.z - kDepthReach, -middle.z + kDepthReach) *
                       light;
  return box;
}

bool ShadowMap::Build(std::string& error) {
  if (!depth.Build("shadow depth", kDepthVertex, kDepthFragment, error)) return false;
  const DriverAllocationScope driver;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexStorage2D(GL_TEXTURE_2D, 1, GL_DEPTH_COMPONENT24, kSize, kSize);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindTexture(GL_TEXTURE_2D, 0);

  GLint before = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &before);
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(before));
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    error = "the sun's shadow map cannot be drawn into (framebuffer status " + std::to_string(status) + ")";
    return false;
  }
  return true;
}

void ShadowMap::Begin(const Box& box) {
  viewProjection = box.viewProjection;
  texel = box.texel;
  // Clip space (−1 to 1) to texture coordinates and depth (0 to 1).
  const glm::mat4 half = glm::translate(glm::mat4(1.f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.f), glm::vec3(0.5f));
  worldToMap = half * viewProjection;

  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &restoreFramebuffer);
  glGetIntegerv(GL_VIEWPORT, restoreViewport);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, kSize, kSize);
  glDisable(GL_BLEND);
  glDisable(GL_STENCIL_TEST);
  // Both sides cast: open scenery (an awning, a sign) shades from either side.
  glDisable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  // Only the depth's rounding: the slope bias is the receiver's, capped (see the lit program).
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(0.f, 2.f);
  depth.Use();
}

void ShadowMap::SetModel(const glm::mat4& model) { depth.Set("uMatrix", viewProjection * model); }

void ShadowMap::End() {
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(restoreFramebuffer));
  glViewport(restoreViewport[0], restoreViewport[1], restoreViewport[2], restoreViewport[3]);
}

}  // namespace platform
