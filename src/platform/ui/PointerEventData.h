#pragma once
#include <glm/vec2.hpp>

#include "platform/scene/Ref.h"

namespace platform {

class SceneObject;

/// What a pointer handler is told about one pointer event. Positions are screen pixels
/// (origin bottom-left, y up).
struct PointerEventData {
  int pointerId = 0;
  glm::vec2 position{0.f};
  /// Where this press began.
  glm::vec2 pressPosition{0.f};
  /// Movement since the previous event of this pointer.
  glm::vec2 delta{0.f};
  /// The graphic's object the press landed on (empty if none or destroyed).
  Ref<SceneObject> pressObject;
  /// The graphic's object under the pointer now (empty if none).
  Ref<SceneObject> currentObject;
  /// A drag of this press is under way.
  bool dragging = false;
};

}  // namespace platform
