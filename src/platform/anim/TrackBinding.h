#pragma once
#include <string_view>

#include <glm/vec4.hpp>

#include "platform/anim/AnimProperty.h"

namespace platform {

class SceneObject;

/// Where a clip track's value goes: finding the part by its path and reading or writing one
/// property of it. Shared by Animator and ClipPlayer.
class TrackBinding {
 public:
  /// The part of `root` at the relative `path` ("" is `root`), or nullptr. Valid in this call only.
  static SceneObject* Resolve(SceneObject& root, std::string_view path);
  /// Reads the current value into `out`; false for a float no component of `part` has.
  static bool Read(const SceneObject& part, AnimProperty property, std::string_view floatName, glm::vec4& out);
  /// Writes `value`; false for a float no component of `part` takes.
  static bool Write(SceneObject& part, AnimProperty property, std::string_view floatName, const glm::vec4& value);
};

}  // namespace platform
