#pragma once
#include <glm/vec2.hpp>

namespace platform {

/// An axis-aligned rectangle from `min` (left, bottom) to `max` (right, top), in the units
/// of whoever made it (layout units or screen pixels).
struct Rect2D {
  glm::vec2 min{0.f};
  glm::vec2 max{0.f};

  /// Extent along x and y, and both at once.
  float Width() const { return max.x - min.x; }
  float Height() const { return max.y - min.y; }
  glm::vec2 Size() const { return max - min; }
  /// The middle point.
  glm::vec2 Center() const { return (min + max) * 0.5f; }
  /// Edges count as inside.
  bool Contains(glm::vec2 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
  }
  bool operator==(const Rect2D&) const = default;
};

}  // namespace platform
