/*
 * Holds an off-screen framebuffer, sized apart from the window, and draws its picture onto
 * framebuffer 0. Bind makes or reuses the GL objects and leaves the framebuffer bound for drawing;
 * Present then resolves multisampled colour into the texture and stretches that texture with one
 * quad. Present relies on the copy program from a successful Build and on the size and sample
 * count stored by the last Bind. The sample count also tells Release how to treat the colour id.
 */
#include "platform/backends/desktop/SceneTarget.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>

#include <glm/common.hpp>
#include <glm/mat4x4.hpp>

#include "platform/backends/desktop/DriverAllocationScope.h"
#include "platform/backends/desktop/QuadBatch.h"

namespace platform {

namespace {

// A plain copy: a software rasteriser draws a quad whose fragment is just its texture on a fast path.
const char* kCopyVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
out vec2 vUv;
void main() {
  vUv = aUv;
  gl_Position = vec4(aPosition, 1.0);
}
)";

const char* kCopyFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
uniform sampler2D uTexture;
out vec4 outColor;
void main() {
  outColor = texture(uTexture, vUv);
}
)";

// One sample is passed as 0, which asks GL for ordinary single-sampled storage.
unsigned Renderbuffer(GLenum format, glm::ivec2 size, int samples) {
  GLuint id = 0;
  glGenRenderbuffers(1, &id);
  glBindRenderbuffer(GL_RENDERBUFFER, id);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0, format, size.x, size.y);
  return id;
}

unsigned ColourTexture(glm::ivec2 size) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, size.x, size.y);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return id;
}

}  // namespace

SceneTarget::~SceneTarget() { Release(); }

// Reads `samples` to tell what `colour` is, so it must run while the old count is still stored.
// Zeroed ids make a second call do nothing.
void SceneTarget::Release() {
  if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
  if (resolveFramebuffer) glDeleteFramebuffers(1, &resolveFramebuffer);
  // With one sample `colour` holds the texture's own id, which is deleted below as a texture.
  if (samples > 1 && colour) glDeleteRenderbuffers(1, &colour);
  if (depthStencil) glDeleteRenderbuffers(1, &depthStencil);
  if (texture) glDeleteTextures(1, &texture);
  framebuffer = resolveFramebuffer = colour = depthStencil = texture = 0;
}

void SceneTarget::Bind(glm::ivec2 wanted, int wantedSamples) {
  // GL refuses texture storage with a side of 0, so a 0 × 0 request becomes 1 × 1.
  wanted = glm::max(wanted, glm::ivec2(1));
  GLint most = 1;
  glGetIntegerv(GL_MAX_SAMPLES, &most);
  // The inner max keeps the upper bound from falling below the lower one, as std::clamp requires.
  // With a limit of 4, a request for 8 gives 4; comparing that clamped count below keeps a
  // repeated request for 8 from rebuilding the target.
  const int s = std::clamp(wantedSamples, 1, std::max(most, 1));
  if (framebuffer && wanted == size && s == samples) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    return;
  }
  Release();
  size = wanted;
  samples = s;
  const DriverAllocationScope driver;
  texture = ColourTexture(size);
  depthStencil = Renderbuffer(GL_DEPTH24_STENCIL8, size, samples);
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  if (samples > 1) {
    colour = Renderbuffer(GL_RGBA8, size, samples);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glGenFramebuffers(1, &resolveFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    // Bound again so the depth attachment below goes to the framebuffer drawn into, not the
    // resolve one.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  } else {
    colour = texture;
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  }
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
}

bool SceneTarget::Build(std::string& error) { return copy.Build("copy", kCopyVertex, kCopyFragment, error); }

void SceneTarget::Present(glm::ivec2 pixels, QuadBatch& quads) {
  // GLES 3 wants equal rectangles when blitting from a multisampled framebuffer, so this only
  // resolves; the quad does the scaling.
  if (samples > 1) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFramebuffer);
    glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, pixels.x, pixels.y);
  // These states stay off afterwards, so later drawing that needs one must enable it again.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDisable(GL_STENCIL_TEST);
  copy.Use();
  copy.Set("uTexture", 0);
  // The corners are already in clip space, and v = 0 sits at the bottom like GL's first
  // framebuffer row, so the picture is not flipped.
  quads.Add({glm::vec3(-1.f, -1.f, 0.f), glm::vec3(1.f, -1.f, 0.f), glm::vec3(1.f, 1.f, 0.f), glm::vec3(-1.f, 1.f, 0.f)},
            {glm::vec2(0.f, 0.f), glm::vec2(1.f, 0.f), glm::vec2(1.f, 1.f), glm::vec2(0.f, 1.f)}, glm::vec4(1.f));
  quads.Flush(texture);
}

}  // namespace platform
