#include "platform/backends/desktop/SceneTarget.h"

#include <GLES3/gl3.h>

#include <algorithm>

#include <glm/common.hpp>

#include "platform/backends/desktop/DriverAllocationScope.h"

namespace platform {

namespace {

unsigned Renderbuffer(GLenum format, glm::ivec2 size, int samples) {
  GLuint id = 0;
  glGenRenderbuffers(1, &id);
  glBindRenderbuffer(GL_RENDERBUFFER, id);
  if (samples > 1)
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, size.x, size.y);
  else
    glRenderbufferStorage(GL_RENDERBUFFER, format, size.x, size.y);
  return id;
}

}  // namespace

SceneTarget::~SceneTarget() { Release(); }

void SceneTarget::Release() {
  if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
  if (resolveFramebuffer) glDeleteFramebuffers(1, &resolveFramebuffer);
  for (unsigned* r : {&colour, &depthStencil, &resolveColour})
    if (*r) glDeleteRenderbuffers(1, r);
  framebuffer = resolveFramebuffer = colour = depthStencil = resolveColour = 0;
}

void SceneTarget::Bind(glm::ivec2 wanted, int wantedSamples) {
  wanted = glm::max(wanted, glm::ivec2(1));
  GLint most = 1;
  glGetIntegerv(GL_MAX_SAMPLES, &most);
  const int s = std::clamp(wantedSamples, 1, std::max(most, 1));
  if (framebuffer && wanted == size && s == samples) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    return;
  }
  Release();
  size = wanted;
  samples = s;
  const DriverAllocationScope driver;
  colour = Renderbuffer(GL_RGBA8, size, samples);
  depthStencil = Renderbuffer(GL_DEPTH24_STENCIL8, size, samples);
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
  if (samples > 1) {
    resolveColour = Renderbuffer(GL_RGBA8, size, 1);
    glGenFramebuffers(1, &resolveFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColour);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  }
}

void SceneTarget::Present(glm::ivec2 pixels) {
  unsigned from = framebuffer;
  if (samples > 1) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFramebuffer);
    glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    from = resolveFramebuffer;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, pixels.x, pixels.y, GL_COLOR_BUFFER_BIT,
                    size == pixels ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace platform
