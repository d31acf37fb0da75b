#pragma once
#include <string>

#include "platform/ui/Graphic.h"

namespace platform {

/// A picture in a layout rectangle: a sprite by name (empty: a plain rectangle of the
/// colour), drawn tinted by its colour.
class Image : public Graphic {
 public:
  /// A plain rectangle, or one showing the sprite named `spriteName`.
  Image() = default;
  explicit Image(std::string spriteName) : sprite(std::move(spriteName)) {}

  /// Name of the sprite shown; the renderer resolves it.
  std::string sprite;
  /// Keep the sprite's aspect ratio inside the rectangle.
  bool preserveAspect = false;
};

}  // namespace platform
