#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Color32.h"
#include "platform/render/Texture.h"

namespace NALVEX::Gumbrawl {

/// A small RGBA8 drawing surface for procedural textures and sprites. Pixel (0, 0) is the
/// bottom-left corner, as in a texture (row 0 at v = 0); shapes are filled, clipped to the
/// surface, and measured in pixels.
class PixelCanvas {
 public:
  /// A `width` × `height` surface of `background`.
  PixelCanvas(int width, int height, platform::Color32 background = {0, 0, 0, 0});

  int Width() const { return width; }
  int Height() const { return height; }

  /// Sets one pixel; outside the surface nothing happens.
  void Set(int x, int y, platform::Color32 color);
  platform::Color32 Get(int x, int y) const;
  /// The pixels with x in [x0, x1) and y in [y0, y1).
  void Rect(int x0, int y0, int x1, int y1, platform::Color32 color);
  /// Pixels whose centres lie within `radius` of `center`.
  void Disc(glm::vec2 center, float radius, platform::Color32 color);
  /// Pixels whose centres lie between `inner` and `outer` from `center`.
  void Ring(glm::vec2 center, float inner, float outer, platform::Color32 color);
  /// Pixels whose centres lie inside the triangle a, b, c (either winding).
  void Triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, platform::Color32 color);
  /// Rows blended from `bottom` (row 0) to `top` (last row).
  void VerticalGradient(platform::Color32 bottom, platform::Color32 top);

  /// The surface as a texture named `name` (shared, immutable).
  std::shared_ptr<const platform::Texture> ToTexture(std::string name) const;

 private:
  int width;
  int height;
  std::vector<platform::Color32> pixels;
};

}  // namespace NALVEX::Gumbrawl
