#pragma once
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Color32.h"
#include "platform/render/Texture.h"

namespace NALVEX::Gumbrawl {

/// A small RGBA8 drawing surface for procedural textures and sprites. Pixel (0, 0) is the
/// bottom-left corner, as in a texture (row 0 at v = 0); shapes are filled, clipped to the
/// surface, and measured in pixels (a pixel's centre is at x + 0.5, y + 0.5).
///
/// Curved and slanted shapes are anti-aliased: a pixel the edge crosses is painted with the
/// share of it the shape covers (from its centre's distance to the edge), blended over what
/// is there; a pixel wholly inside is replaced, as `Rect` and `Set` always do.
class PixelCanvas {
 public:
  /// A `width` × `height` surface of `background`.
  PixelCanvas(int width, int height, platform::Color32 background = {0, 0, 0, 0});

  int Width() const { return width; }
  int Height() const { return height; }

  /// Sets one pixel; outside the surface nothing happens.
  void Set(int x, int y, platform::Color32 color);
  platform::Color32 Get(int x, int y) const;
  /// Paints one pixel with `coverage` (0..1) of `color` over what is there.
  void Blend(int x, int y, platform::Color32 color, float coverage);
  /// The pixels with x in [x0, x1) and y in [y0, y1).
  void Rect(int x0, int y0, int x1, int y1, platform::Color32 color);
  /// The rectangle from `min` to `max` with its corners rounded by `radius`.
  void RoundedRect(glm::vec2 min, glm::vec2 max, float radius, platform::Color32 color);
  /// The disc of `radius` around `center`.
  void Disc(glm::vec2 center, float radius, platform::Color32 color);
  /// The ring between `inner` and `outer` from `center`.
  void Ring(glm::vec2 center, float inner, float outer, platform::Color32 color);
  /// The triangle a, b, c (either winding).
  void Triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, platform::Color32 color);
  /// The polygon through `points` in order (either winding; concave allowed, even-odd fill).
  void Polygon(std::span<const glm::vec2> points, platform::Color32 color);
  /// A stroke `thickness` wide from `a` to `b` with round ends.
  void Line(glm::vec2 a, glm::vec2 b, float thickness, platform::Color32 color);
  /// Rows blended from `bottom` (row 0) to `top` (last row).
  void VerticalGradient(platform::Color32 bottom, platform::Color32 top);

  /// The surface row by row, as a texture takes it.
  const std::vector<platform::Color32>& Pixels() const { return pixels; }
  /// The surface as a texture named `name` (shared, immutable), with a sprite `border` for
  /// sliced images.
  std::shared_ptr<const platform::Texture> ToTexture(std::string name, platform::Texture::Border border = {}) const;

 private:
  /// Paints the pixels near the shape's bounds `lo`..`hi` by the signed distance (pixels,
  /// negative inside) that `distance` gives for their centres.
  template <class Distance>
  void Fill(Distance distance, platform::Color32 color, glm::vec2 lo, glm::vec2 hi);

  int width;
  int height;
  std::vector<platform::Color32> pixels;
};

}  // namespace NALVEX::Gumbrawl
