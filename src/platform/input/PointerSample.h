#pragma once
#include <glm/vec2.hpp>

namespace platform {

/// One reading of a pointer (the mouse, or one finger): where it is in screen pixels
/// (origin bottom-left, y up) and whether it is pressed.
struct PointerSample {
  int pointerId = 0;
  glm::vec2 position{0.f};
  bool down = false;
  bool operator==(const PointerSample&) const = default;
};

}  // namespace platform
