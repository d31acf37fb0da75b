#pragma once

namespace platform {

/// What a clip track animates on its target object. Values travel as a glm::vec4: positions
/// and scales in xyz, rotations as quaternion (x, y, z, w), floats in x.
enum class AnimProperty {
  LocalPosition,  // world units, relative to the parent
  LocalRotation,  // quaternion, interpolated along the shorter arc
  LocalScale,
  Float,          // a named value of an AnimatedFloatTarget component (opacity, colour alpha, ...)
};

}  // namespace platform
