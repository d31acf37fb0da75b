#pragma once
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/backends/desktop/RenderView.h"
#include "platform/ui/Rect2D.h"

namespace platform {

class Canvas;
class UnlitProgram;
class GpuResources;
class Graphic;
class QuadBatch;
class Scene;
class Text;
class TextCache;

/// The user interface of a frame. Screen-space canvases are drawn over everything in the
/// UI's draw order (canvases by sort order, then depth first in sibling order), in drawable
/// pixels, each graphic with its effective colour (tint and opacity groups included) and
/// clipped to the rectangles above it that clip their children (scroll views). World-space
/// canvases (labels over fighters) are drawn into the 3D view, far ones first, over the scene.
/// Images show their sprite from the TextureRegistry (a plain rectangle without one), sampled
/// clamped to its edges; a sliced image is nine quads cut at its sprite's border. Text is
/// rasterised at the size it covers on screen; an outlined label's block has its black outline
/// baked in. A world-space canvas that faces the camera is drawn
/// turned to it about its own position.
class UiDrawer {
 public:
  UiDrawer(GpuResources& resources, QuadBatch& quads, UnlitProgram& unlit, TextCache& text);
  UiDrawer(const UiDrawer&) = delete;
  UiDrawer& operator=(const UiDrawer&) = delete;

  /// World-space canvases seen from the view's camera (no depth test: labels stay readable).
  void DrawWorld(Scene& scene, const RenderView& view, RenderStats& stats);
  /// Screen-space canvases of the scene's UI, in draw order.
  void DrawScreen(Scene& scene, const RenderView& view, RenderStats& stats);

  /// Where `label`'s glyphs are drawn inside its rectangle `rect` (its own layout units) when
  /// one unit covers `pixelsPerUnit` pixels: its rasterised size, wrap and alignment, the
  /// interface text size included; nullopt when it draws nothing. A layout check reads it too.
  static std::optional<Rect2D> LabelBlock(const Text& label, const Rect2D& rect, float pixelsPerUnit,
                                          TextCache& text);

 private:
  /// Adds the graphic's quad; `toTarget` maps its own layout units to the target space,
  /// `pixelsPerUnit` is how many pixels one of its units covers on screen.
  void AddGraphic(Graphic& graphic, const glm::mat4& toTarget, float pixelsPerUnit, RenderStats& stats);
  /// Draws what is batched if the next quad needs another texture or clip.
  void Switch(unsigned texture, const std::optional<Rect2D>& clip, RenderStats& stats);
  void Flush(RenderStats& stats);

  GpuResources& resources;
  QuadBatch& quads;
  UnlitProgram& unlit;
  TextCache& text;
  unsigned batchTexture = 0;
  std::optional<Rect2D> batchClip;
  std::optional<Rect2D> graphicClip;  // the clip of the graphic being added
  std::set<std::string> reported;
  std::vector<const Canvas*> canvases;  // kept between frames for their capacity
  std::vector<Graphic*> graphics;
};

}  // namespace platform
