#pragma once
#include <glm/vec2.hpp>

namespace platform {

/// Where content sits inside a rectangle (text lines, a layout's children).
enum class Alignment {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

/// The alignment as fractions of the free space: x 0 left .. 1 right, y 0 top .. 1 bottom.
constexpr glm::vec2 AlignmentFraction(Alignment a) {
  const int i = static_cast<int>(a);
  return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}

}  // namespace platform
