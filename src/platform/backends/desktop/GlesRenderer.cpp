/*
 * Assembles the desktop drawing parts on the current GL context and runs each frame through them.
 * Create builds the text cache, resources, shader program and quad batch before the two drawers
 * constructed from them, then settles the quality. Render draws the 3D view into the window or the
 * off-screen target, presents the latter at window size, and lays the interface over it. Render
 * reads the scale from def every frame, while shadows and samples take effect through
 * ChooseQuality.
 */
#include "platform/backends/desktop/GlesRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/matrix.hpp>

#include "platform/backends/desktop/AdOverlay.h"
#include "platform/backends/desktop/GpuResources.h"
#include "platform/backends/desktop/QuadBatch.h"
#include "platform/backends/desktop/SceneDrawer.h"
#include "platform/backends/desktop/SceneTarget.h"
#include "platform/backends/desktop/UiDrawer.h"
#include "platform/backends/desktop/UnlitProgram.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"

namespace platform {

namespace {

// Uploads whose assets are gone are looked for now and then, not every frame.
constexpr std::uint64_t kCollectEvery = 120;

}  // namespace

GlesRenderer::GlesRenderer() = default;

// Defined here because unique_ptr needs complete types to delete, and the header only
// forward-declares most of them. Members die in reverse order, so the drawers go before the parts
// they were built from.
GlesRenderer::~GlesRenderer() = default;

std::unique_ptr<GlesRenderer> GlesRenderer::Create(const Def& def, std::string& error) {
  std::unique_ptr<GlesRenderer> r(new GlesRenderer());
  r->def = def;
  r->text = TextCache::Create(def.text, error);
  if (!r->text) return nullptr;
  r->resources = std::make_unique<GpuResources>();
  r->unlit = std::make_unique<UnlitProgram>();
  if (!r->unlit->Build(error)) return nullptr;
  r->unlit->SetWhite(r->resources->White());
  r->target = std::make_unique<SceneTarget>();
  if (!r->target->Build(error)) return nullptr;
  // The hidden-figure pass needs a stencil; a window without one always draws off screen.
  GLint stencilBits = 0;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // The query reads whichever framebuffer is bound, hence the bind to 0 above; stencilBits stays 0
  // if nothing is written.
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE,
                                        &stencilBits);
  r->windowHasStencil = stencilBits >= 8;
  r->quads = std::make_unique<QuadBatch>();
  r->sceneDrawer = std::make_unique<SceneDrawer>(*r->resources, *r->quads, *r->unlit);
  if (!r->sceneDrawer->Build(error)) return nullptr;
  r->uiDrawer = std::make_unique<UiDrawer>(*r->resources, *r->quads, *r->unlit, *r->text);
  const GLubyte* name = glGetString(GL_RENDERER);
  r->glRenderer = !def.rendererName.empty() ? def.rendererName
                  : name                    ? reinterpret_cast<const char*>(name)
                                            : "an unnamed renderer";
  // Must be read before ChooseQuality, which clamps the sample count to it.
  glGetIntegerv(GL_MAX_SAMPLES, &r->maxSamples);
  r->ChooseQuality();
  Log::Info("GlesRenderer: " + r->quality.reason);
  return r;
}

// Recomputes everything from def, so it can run again after any setter. The fallback to blob
// shadows changes only quality, not def: the next call tries the shadow map again.
void GlesRenderer::ChooseQuality() {
  quality = RenderQuality::Choose(glRenderer, maxSamples, def.shadows, def.samples);
  std::string error;
  if (!sceneDrawer->SetSunShadows(quality.shadows == ShadowKind::Sun, error)) {
    Log::Write("GlesRenderer: no sun shadows, blob shadows instead: " + error);
    quality.shadows = ShadowKind::Blob;
    quality.reason += "; the shadow map failed, blob shadows instead";
  }
}

void GlesRenderer::SetSamples(int samples) {
  def.samples = samples;
  ChooseQuality();
}

void GlesRenderer::SetShadows(std::optional<ShadowKind> shadows) {
  def.shadows = shadows;
  ChooseQuality();
}

void GlesRenderer::Render(Scene* scene, glm::ivec2 pixels) {
  stats = {};
  RenderView view;
  view.pixels = glm::max(pixels, glm::ivec2(1));
  const Camera* camera = scene ? Camera::Main(*scene) : nullptr;
  if (camera) {
    view.hasCamera = true;
    view.view = camera->ViewMatrix();
    view.projection =
        camera->ProjectionMatrix(static_cast<float>(view.pixels.x) / static_cast<float>(view.pixels.y));
    view.viewProjection = view.projection * view.view;
    // The inverse of the view matrix is the camera's placement in the world: column 3 holds its
    // position, columns 0 and 1 its right and up axes.
    const glm::mat4 placement = glm::inverse(view.view);
    view.cameraPosition = glm::vec3(placement[3]);
    view.right = glm::normalize(glm::vec3(placement[0]));
    view.up = glm::normalize(glm::vec3(placement[1]));
  }

  // glClear obeys the depth mask and the scissor box, so state left by earlier draws would
  // otherwise limit the clears below.
  glDepthMask(GL_TRUE);
  glDisable(GL_SCISSOR_TEST);
  if (scene && camera) {
    const glm::ivec2 size = ScenePixels(view.pixels, def.renderScale);
    // At full resolution without multisampling the window's own framebuffer serves: no copy.
    const bool direct = size == view.pixels && quality.samples <= 1 && windowHasStencil;
    if (direct)
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
    else
      target->Bind(size, quality.samples);
    glViewport(0, 0, size.x, size.y);
    const Color clear = camera->clearColor;
    glClearColor(clear.r, clear.g, clear.b, 1.f);
    glStencilMask(0xFF);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    sceneDrawer->Draw(*scene, view, stats);
    if (!direct) {
      target->Present(view.pixels, *quads);
      ++stats.drawCalls;
    }
    // Drawn after Present so that labels get the window's resolution, not the scene's.
    uiDrawer->DrawWorld(*scene, view, stats);
  } else {
    glViewport(0, 0, view.pixels.x, view.pixels.y);
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  // Needs no camera, so menus still appear over the black clear.
  if (scene) uiDrawer->DrawScreen(*scene, view, stats);
  // Before the text cache's frame ends: its blocks are only valid until then.
  if (overlay) stats.drawCalls += overlay->Draw(view.pixels, *quads, *unlit, *text, *resources);

  text->EndFrame();
  // Counting up first puts the first collection at frame 120.
  if (++frames % kCollectEvery == 0) resources->Collect();
}

glm::ivec2 GlesRenderer::ScenePixels(glm::ivec2 pixels, float renderScale) {
  pixels = glm::max(pixels, glm::ivec2(1));
  float scale = std::clamp(renderScale, 0.25f, 1.f);
  // The scale applies to both sides, hence the square root of the area ratio: 1920 × 1080 gives
  // sqrt(921600 / 2073600) = 2/3, so 1280 × 720. The 0.25 floor binds only explicit scales.
  if (renderScale <= 0.f) {
    const float area = static_cast<float>(pixels.x) * static_cast<float>(pixels.y);
    scale = std::min(1.f, std::sqrt(kAutoScenePixels / area));
  }
  return glm::max(glm::ivec2(glm::round(glm::vec2(pixels) * scale)), glm::ivec2(1));
}

void GlesRenderer::Finish() { glFinish(); }

}  // namespace platform
