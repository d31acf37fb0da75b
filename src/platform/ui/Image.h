#pragma once
#include <string>

#include "platform/ui/Graphic.h"

namespace platform {

/// A picture in a layout rectangle: a sprite by name (empty: a plain rectangle of the
/// colour), drawn tinted by its colour.
///
/// A sliced image draws its sprite in nine parts by the sprite's border
/// (Texture::SpriteBorder): the corners keep their size, the edge strips stretch along their
/// edge, the centre both ways. Pointers hit the whole rectangle either way.
class Image : public Graphic {
 public:
  /// A plain rectangle, or one showing the sprite named `spriteName`.
  Image() = default;
  explicit Image(std::string spriteName) : sprite(std::move(spriteName)) {}

  /// Name of the sprite shown; the renderer resolves it.
  std::string sprite;
  /// Keep the sprite's aspect ratio inside the rectangle (not for sliced images).
  bool preserveAspect = false;
  /// Draw the sprite in nine parts by its border; a sprite without a border stretches whole.
  bool sliced = false;
  /// Layout units one border pixel covers (the canvas scale comes on top). When the rectangle
  /// is narrower or lower than its two strips, both shrink alike to meet in the middle.
  float borderScale = 1.f;
  /// Fade from the colour at the rectangle's bottom edge to clear at its top, evenly: a shade
  /// without a sprite, which a software rasteriser draws far cheaper than a gradient texture.
  bool fadesUp = false;
};

}  // namespace platform
