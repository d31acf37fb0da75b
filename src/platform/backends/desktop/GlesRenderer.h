#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "platform/backends/desktop/RenderQuality.h"
#include "platform/backends/desktop/RenderView.h"
#include "platform/backends/desktop/TextCache.h"

namespace platform {

class AdOverlay;
class GpuResources;
class QuadBatch;
class Scene;
class SceneDrawer;
class SceneTarget;
class UiDrawer;
class UnlitProgram;

/// The OpenGL ES 3.0 renderer of the desktop front end, generic over the render, particle
/// and UI models: it draws what the scene holds, never particular game objects. A frame is
/// the scene from Camera::Main (cleared to its colour; black without a camera), labels on
/// world-space canvases, then the screen-space canvases, then the ad overlay if one is set.
/// Meshes and textures are uploaded
/// once and found again by their serials; text is cached by string and size. The 3D view is
/// drawn off screen at the render scale and filtered up; every interface layer is drawn at
/// the window's resolution. Shadows and multisampling follow the context (RenderQuality: a
/// software rasteriser gets blob shadows and one sample, anything else sun shadows and 4×)
/// unless Def says otherwise. Needs the GL context it was made in to be current for its whole life.
class GlesRenderer {
 public:
  struct Def {
    TextCache::Def text{};
    /// The 3D view's resolution as a fraction of the window's (0.25 to 1); 0: automatic,
    /// full resolution up to kAutoScenePixels and scaled down to that many above it.
    float renderScale = 0.f;
    /// Multisampling of the 3D view (1: none; clamped to what the context gives); 0: the
    /// context's tier.
    int samples = 0;
    /// Blob or sun shadows; none: the context's tier.
    std::optional<ShadowKind> shadows{};
    /// The context's renderer where GL_RENDERER hides it (a browser's WebGL); empty: GL_RENDERER.
    std::string rendererName{};
  };
  /// The most pixels the automatic render scale draws the 3D view with: what two software-GL
  /// cores draw at 60 frames a second with the interface on top. Up to it the 3D view is drawn
  /// straight into the window, which costs less than a smaller view and the copy up.
  static constexpr float kAutoScenePixels = 1280.f * 720.f;
  /// The 3D view's size for a window of `pixels` at `renderScale` (see Def).
  static glm::ivec2 ScenePixels(glm::ivec2 pixels, float renderScale);

  /// A renderer for the current GL context; nullptr with `error` (one line) if a shader
  /// does not build or the fonts are missing.
  static std::unique_ptr<GlesRenderer> Create(const Def& def, std::string& error);
  ~GlesRenderer();
  GlesRenderer(const GlesRenderer&) = delete;
  GlesRenderer& operator=(const GlesRenderer&) = delete;

  /// Draws `scene` (nullptr: just the clear) into the current framebuffer of `pixels`.
  /// Does not present: the window swaps (or a screenshot reads back) afterwards.
  void Render(Scene* scene, glm::ivec2 pixels);

  /// Draws `overlay` (nullptr: none) last in every frame from now on, over everything; it
  /// must outlive the renderer or be unset first.
  void SetOverlay(AdOverlay* overlay) { this->overlay = overlay; }

  /// Changes Def::renderScale, Def::samples (0: the tier's) and Def::shadows from the next
  /// frame on. A shadow map that cannot be made leaves blob shadows (logged).
  void SetRenderScale(float renderScale) { def.renderScale = renderScale; }
  void SetSamples(int samples);
  void SetShadows(std::optional<ShadowKind> shadows);
  /// The shadows and samples in use and why (the context's tier, or what Def asked for).
  const RenderQuality& Quality() const { return quality; }

  /// Waits until the GL has finished every draw so far (benchmarks, read-backs).
  void Finish();

  /// What the last Render drew.
  const RenderStats& LastFrame() const { return stats; }
  const GpuResources& Resources() const { return *resources; }
  const TextCache& Text() const { return *text; }
  /// Frames rendered so far.
  std::uint64_t FrameCount() const { return frames; }

 private:
  GlesRenderer();

  void ChooseQuality();

  Def def;
  RenderQuality quality;
  std::string glRenderer;
  int maxSamples = 1;
  std::unique_ptr<SceneTarget> target;
  std::unique_ptr<GpuResources> resources;
  std::unique_ptr<QuadBatch> quads;
  std::unique_ptr<UnlitProgram> unlit;
  std::unique_ptr<TextCache> text;
  std::unique_ptr<SceneDrawer> sceneDrawer;
  std::unique_ptr<UiDrawer> uiDrawer;
  AdOverlay* overlay = nullptr;
  bool windowHasStencil = false;
  RenderStats stats;
  std::uint64_t frames = 0;
};

}  // namespace platform
