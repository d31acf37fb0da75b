/*
 * Turns a scene's canvases into quads and draws them in batches. The world pass and the screen
 * pass each begin the unlit program with their own matrix, set the blend state and feed their
 * graphics one by one to AddGraphic, which picks a texture and works out corners. Quads collect
 * until a graphic needs another texture or clip, or the pass ends, so paint order holds with fewer
 * draw calls. The clip is shared state that a pass must set before adding a graphic.
 */
#include "platform/backends/desktop/UiDrawer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/backends/desktop/UnlitProgram.h"
#include "platform/backends/desktop/GpuResources.h"
#include "platform/backends/desktop/QuadBatch.h"
#include "platform/backends/desktop/TextCache.h"
#include "platform/core/Log.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Alignment.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

namespace platform {

namespace {

// What a pointer hit test also obeys: scroll views show their content only inside themselves.
std::optional<Rect2D> ClipOf(const Graphic& graphic, bool& empty) {
  std::optional<Rect2D> clip;
  // Starts at the parent: a rectangle that clips its children does not clip its own graphic.
  for (const Transform* t = graphic.GetTransform().Parent(); t; t = t->Parent()) {
    UiRect* r = t->Object().GetComponent<UiRect>();
    if (!r || !r->clipsChildren) continue;
    const std::optional<Rect2D> box = r->ScreenRect();
    if (!box) continue;
    // Nested clips intersect: x from 0 to 100 and x from 60 to 200 leave 60 to 100.
    clip = clip ? Rect2D{glm::max(clip->min, box->min), glm::min(clip->max, box->max)} : *box;
  }
  // Boxes that do not meet end with min above max: 0 to 50 and 80 to 120 give 80 to 50. The caller
  // must then skip the graphic.
  empty = clip && (clip->Width() <= 0.f || clip->Height() <= 0.f);
  return clip;
}

// Goes round the rectangle from (lo.x, lo.y); uv and colour arrays must follow the same order. The
// result's w is dropped, so `m` must hold no perspective; that belongs in the program's matrix.
std::array<glm::vec3, 4> Corners(const glm::mat4& m, glm::vec2 lo, glm::vec2 hi) {
  const auto at = [&m](float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0.f, 1.f)); };
  return {at(lo.x, lo.y), at(hi.x, lo.y), at(hi.x, hi.y), at(lo.x, hi.y)};
}

constexpr std::array<glm::vec2, 4> kImageUv{glm::vec2(0.f, 0.f), glm::vec2(1.f, 0.f), glm::vec2(1.f, 1.f),
                                            glm::vec2(0.f, 1.f)};
// Text blocks hold their top row at v = 0.
constexpr std::array<glm::vec2, 4> kTextUv{glm::vec2(0.f, 1.f), glm::vec2(1.f, 1.f), glm::vec2(1.f, 0.f),
                                           glm::vec2(0.f, 0.f)};

// The cuts of one axis of a sliced sprite: where the two border strips end, in layout units
// and in uv. Strips too wide for the rectangle shrink alike, so opposite corners still meet.
struct SliceAxis {
  std::array<float, 4> at;
  std::array<float, 4> uv;
};

// From 0 to 100 with borders of 10 and 20 pixels, a 40 pixel texture and one unit per pixel, the
// cuts are 0, 10, 80, 100 and the uv 0, 0.25, 0.5, 1.
SliceAxis Slice(float lo, float hi, float lowPixels, float highPixels, float texturePixels, float unitsPerPixel) {
  float low = lowPixels * unitsPerPixel, high = highPixels * unitsPerPixel;
  const float span = hi - lo;
  // A span of 20 with strips of 10 and 20 gives a fit of 2/3: both cuts land near 6.67 and the
  // middle strip vanishes. The second test keeps a border of zero from being a divisor.
  if (low + high > span && low + high > 0.f) {
    const float fit = std::max(span, 0.f) / (low + high);
    low *= fit;
    high *= fit;
  }
  // The uv cuts use the unshrunk borders, so strips that were shrunk squeeze their art instead of
  // cropping it.
  return {{lo, lo + low, hi - high, hi}, {0.f, lowPixels / texturePixels, 1.f - highPixels / texturePixels, 1.f}};
}

// Up to nine quads: a strip of zero width (a sprite bordered on some sides only) adds none.
void AddSliced(QuadBatch& quads, const glm::mat4& m, glm::vec2 lo, glm::vec2 hi, const Texture& sprite,
               float unitsPerPixel, const Color& color) {
  const Texture::Border& b = sprite.SpriteBorder();
  const SliceAxis x = Slice(lo.x, hi.x, static_cast<float>(b.left), static_cast<float>(b.right),
                            static_cast<float>(sprite.Width()), unitsPerPixel);
  const SliceAxis y = Slice(lo.y, hi.y, static_cast<float>(b.bottom), static_cast<float>(b.top),
                            static_cast<float>(sprite.Height()), unitsPerPixel);
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column) {
      const glm::vec2 a(x.at[column], y.at[row]), c(x.at[column + 1], y.at[row + 1]);
      // Also drops strips turned inside out, as when the rectangle itself has a negative size.
      if (c.x <= a.x || c.y <= a.y) continue;
      const glm::vec2 ua(x.uv[column], y.uv[row]), uc(x.uv[column + 1], y.uv[row + 1]);
      quads.Add(Corners(m, a, c), {ua, glm::vec2(uc.x, ua.y), uc, glm::vec2(ua.x, uc.y)}, color);
    }
}


// How a label is rasterised: the pixel size, wrap width and outline of its block.
struct LabelRaster {
  bool draws = false;
  int px = 0, wrap = 0, outline = 0;
  float unitsPerPixel = 0.f;
  glm::vec2 fraction{0.f};
  TextCache::LineAlign lines = TextCache::LineAlign::Left;
};

// Sizes step by two pixels so a label that grows smoothly does not rasterise every frame.
int StepPixels(float wanted) {
  // Anything from 23 to just under 25 gives 24, within the cache's limits.
  return std::clamp(static_cast<int>(std::lround(wanted / 2.f)) * 2, TextCache::kMinPixelSize,
                    TextCache::kMaxPixelSize);
}

// Works out a label's block without rasterising it; callers must check `draws` before using the
// rest. With a drawn font size of 12 at 1.95 pixels per unit, 23.4 becomes 24 pixels, so a block
// pixel covers 0.5 units and a rectangle 100 wide wraps at 200. Dividing by the stepped size keeps
// the label's size in units steady while the pixel size jumps.
LabelRaster Raster(const Text& label, const Rect2D& r, float pixelsPerUnit, TextCache& text) {
  LabelRaster out;
  const float fontSize = label.DrawnFontSize();
  if (label.text.empty() || fontSize <= 0.f || pixelsPerUnit <= 0.f) return out;
  out.draws = true;
  const float wanted = fontSize * pixelsPerUnit;
  out.px = StepPixels(wanted);
  out.unitsPerPixel = fontSize / static_cast<float>(out.px);
  out.fraction = AlignmentFraction(label.alignment);
  out.lines = out.fraction.x == 0.f   ? TextCache::LineAlign::Left
              : out.fraction.x == 1.f ? TextCache::LineAlign::Right
                                      : TextCache::LineAlign::Center;
  out.wrap = r.Width() > 0.f ? static_cast<int>(r.Width() / out.unitsPerPixel) : 0;
  // A thin outline never rounds away: 0.2 units at 0.5 units per pixel is 0.4 pixels, raised to 1.
  out.outline = label.outlineWidth > 0.f
                    ? std::max(static_cast<int>(std::lround(label.DrawnOutlineWidth() / out.unitsPerPixel)), 1)
                    : 0;
  // A larger text size grows a label only as far as its lines stay as many as at the built
  // size: a word pushed onto a line of its own would outgrow the room the screen gave it.
  if (const int built = StepPixels(label.fontSize * pixelsPerUnit); built < out.px)
    out.px = text.FitPixelSize(label.text, label.font, out.px, built, out.wrap);
  // Only px changes in the fit. The scale and wrap width stay, so a smaller px draws smaller
  // glyphs in the same room.
  return out;
}

// The block of `blockPixels` placed in `r` by the label's alignment.
Rect2D Placed(const LabelRaster& raster, const Rect2D& r, glm::ivec2 blockPixels) {
  // The room left over is shared out by the fraction: a block 60 wide in a rectangle 100 wide
  // starts 20 in at 0.5. Vertically the fraction counts down from the top edge. A block larger
  // than the rectangle overhangs it by the same rule.
  const glm::vec2 size = glm::vec2(blockPixels) * raster.unitsPerPixel;
  const float left = r.min.x + (r.Width() - size.x) * raster.fraction.x;
  const float top = r.max.y - (r.Height() - size.y) * raster.fraction.y;
  return {{left, top - size.y}, {left + size.x, top}};
}

}  // namespace

UiDrawer::UiDrawer(GpuResources& resources, QuadBatch& quads, UnlitProgram& unlit, TextCache& text)
    : resources(resources), quads(quads), unlit(unlit), text(text) {}

// The scissor is on only around this draw, so a later batch without a clip is not cut by it.
void UiDrawer::Flush(RenderStats& stats) {
  if (quads.Empty()) return;
  if (batchClip) {
    glEnable(GL_SCISSOR_TEST);
    // Rounds outwards so that partly covered pixels are kept: 10.4 to 50.2 becomes 10 to 51.
    // OpenGL rejects a negative scissor size, hence the max below.
    const glm::ivec2 lo(glm::floor(batchClip->min)), hi(glm::ceil(batchClip->max));
    glScissor(lo.x, lo.y, std::max(hi.x - lo.x, 0), std::max(hi.y - lo.y, 0));
  }
  unlit.Flush(quads, batchTexture);
  ++stats.drawCalls;
  if (batchClip) glDisable(GL_SCISSOR_TEST);
}

// Must run before the new quad is added. Flush reads the batch's texture and clip from the
// members, so the old quads have to be drawn before these are overwritten.
void UiDrawer::Switch(unsigned texture, const std::optional<Rect2D>& clip, RenderStats& stats) {
  if (!quads.Empty() && (texture != batchTexture || clip != batchClip)) Flush(stats);
  batchTexture = texture;
  batchClip = clip;
}

void UiDrawer::AddGraphic(Graphic& graphic, const glm::mat4& toTarget, float pixelsPerUnit, RenderStats& stats) {
  UiRect* rect = graphic.Object().GetComponent<UiRect>();
  if (!rect) return;
  const Color color = graphic.EffectiveColor();
  if (color.a <= 0.f) return;
  const Rect2D r = rect->LocalRect();

  if (auto* image = dynamic_cast<Image*>(&graphic)) {
    unsigned texture = resources.White();
    glm::vec2 lo = r.min, hi = r.max;
    // Keeps the sprite alive past the lookup's scope, because its border is read after the Switch
    // below.
    std::shared_ptr<const Texture> sliced;
    if (!image->sprite.empty()) {
      if (const std::shared_ptr<const Texture> sprite = TextureRegistry::Find(image->sprite)) {
        texture = resources.TextureFor(sprite, GpuResources::Wrap::Clamp);
        if (image->sliced && !sprite->SpriteBorder().Empty()) {
          sliced = sprite;
        } else if (image->preserveAspect && r.Width() > 0.f && r.Height() > 0.f) {
          // Fits the sprite inside the rectangle and centres it: a square sprite in 200 by 100 is
          // drawn 100 by 100, with 50 free on each side.
          const float aspect = static_cast<float>(sprite->Width()) / static_cast<float>(sprite->Height());
          glm::vec2 size = r.Size();
          if (size.x / size.y > aspect)
            size.x = size.y * aspect;
          else
            size.y = size.x / aspect;
          lo = r.Center() - size * 0.5f;
          hi = r.Center() + size * 0.5f;
        }
      } else if (reported.insert("sprite:" + image->sprite).second) {
        // The insert succeeds only for a name not seen before, so a missing sprite is logged once,
        // not every frame, even if several objects use it.
        Log::Write("GlesRenderer: no sprite '" + image->sprite + "' for '" + graphic.Object().Name() +
                   "'; drawing a plain rectangle");
      }
    }
    Switch(texture, graphicClip, stats);
    if (sliced) {
      AddSliced(quads, toTarget, lo, hi, *sliced, std::max(image->borderScale, 0.f), color);
    } else if (image->fadesUp) {
      // The colours follow the corner order, so the two at hi.y fade out. Keeping the same red,
      // green and blue stops the fade from drifting towards black.
      const Color clear{color.r, color.g, color.b, 0.f};
      quads.Add(Corners(toTarget, lo, hi), kImageUv, std::array<glm::vec4, 4>{color, color, clear, clear});
    } else {
      quads.Add(Corners(toTarget, lo, hi), kImageUv, color);
    }
    ++stats.uiGraphics;
    return;
  }

  if (auto* label = dynamic_cast<Text*>(&graphic)) {
    const LabelRaster raster = Raster(*label, r, pixelsPerUnit, text);
    if (!raster.draws) return;
    const TextCache::Block* block =
        text.Get(label->text, label->font, raster.px, raster.wrap, raster.lines, raster.outline);
    if (!block) return;
    const Rect2D at = Placed(raster, r, block->size);
    Switch(block->texture, graphicClip, stats);
    quads.Add(Corners(toTarget, at.min, at.max), kTextUv, color);
    ++stats.uiGraphics;
    ++stats.textBlocks;
  }
}

std::optional<Rect2D> UiDrawer::LabelBlock(const Text& label, const Rect2D& rect, float pixelsPerUnit,
                                           TextCache& text) {
  const LabelRaster raster = Raster(label, rect, pixelsPerUnit, text);
  if (!raster.draws) return std::nullopt;
  // Measures instead of fetching a block, but uses the same Raster and Placed steps as drawing.
  const glm::ivec2 size = text.Measure(label.text, label.font, raster.px, raster.wrap, raster.outline);
  if (size.x <= 0 || size.y <= 0) return std::nullopt;
  return Placed(raster, rect, size);
}

void UiDrawer::DrawWorld(Scene& scene, const RenderView& view, RenderStats& stats) {
  canvases.clear();
  for (const Canvas* c : scene.FindComponents<Canvas>())
    if (c->mode == CanvasMode::WorldSpace && c->Enabled() && c->IsRoot()) canvases.push_back(c);
  if (canvases.empty()) return;
  const auto distance = [&view](const Canvas* c) {
    return glm::distance(view.cameraPosition, c->GetTransform().Position());
  };
  // With no depth test, order alone decides what covers what. The stable sort keeps canvases at
  // equal distance in the order the scene listed them.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [&](const Canvas* a, const Canvas* b) { return distance(a) > distance(b); });

  unlit.Begin(view.viewProjection);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so the target's coverage stays right: 0.5 over an opaque pixel gives
  // 0.5 + 0.5 = 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  graphicClip.reset();
  for (const Canvas* canvas : canvases) {
    graphics.clear();
    UiSystem::GraphicsOf(*canvas, graphics);
    // Facing the camera: the canvas keeps its place and size, its axes become the camera's.
    glm::mat4 turn(1.f);
    if (canvas->faceCamera) {
      const glm::mat4 placed = canvas->GetTransform().WorldMatrix();
      const glm::vec3 scale(glm::length(glm::vec3(placed[0])), glm::length(glm::vec3(placed[1])),
                            glm::length(glm::vec3(placed[2])));
      glm::mat4 facing(1.f);
      facing[0] = glm::vec4(view.right * scale.x, 0.f);
      facing[1] = glm::vec4(view.up * scale.y, 0.f);
      facing[2] = glm::vec4(glm::cross(view.right, view.up) * scale.z, 0.f);
      facing[3] = placed[3];
      // Undoes the canvas's own placement and applies the facing one. Multiplying it with a
      // child's world matrix turns the child along with the canvas and keeps its place in the
      // layout.
      turn = facing * glm::inverse(placed);
    }
    for (Graphic* g : graphics) {
      const glm::mat4 world = turn * g->GetTransform().WorldMatrix();
      // Pixels one unit covers where the graphic stands: its up axis measured on screen.
      const glm::vec4 a = view.viewProjection * world[3];
      const glm::vec4 b = view.viewProjection * (world[3] + world[1]);
      if (a.w <= 1e-4f || b.w <= 1e-4f) continue;  // behind the camera
      const glm::vec2 pa = glm::vec2(a) / a.w, pb = glm::vec2(b) / b.w;
      // Normalised coordinates span 2 across the view, hence the half: a step of 0.1 up a view
      // 1000 pixels high is 50 pixels.
      const float ppu = glm::length((pb - pa) * 0.5f * glm::vec2(view.pixels));
      AddGraphic(*g, world, ppu, stats);
    }
  }
  Flush(stats);
}

void UiDrawer::DrawScreen(Scene& scene, const RenderView& view, RenderStats& stats) {
  UiSystem* ui = scene.FindService<UiSystem>();
  if (!ui) return;
  const std::vector<Graphic*> order = ui->DrawOrder();
  if (order.empty()) return;
  unlit.Begin(glm::ortho(0.f, static_cast<float>(view.pixels.x), 0.f, static_cast<float>(view.pixels.y)));
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  for (Graphic* g : order) {
    UiRect* rect = g->Object().GetComponent<UiRect>();
    if (!rect) continue;
    const std::optional<glm::mat4> m = rect->ScreenMatrix();
    if (!m) continue;
    bool hidden = false;
    // Set before AddGraphic, which hands it to Switch.
    graphicClip = ClipOf(*g, hidden);
    if (hidden) continue;
    // The length of the matrix's up axis is the pixels per unit, whatever the rotation.
    AddGraphic(*g, *m, glm::length(glm::vec3((*m)[1])), stats);
  }
  Flush(stats);
  graphicClip.reset();
}

}  // namespace platform
