#pragma once
#include <optional>
#include <string_view>

namespace platform {

/// Implemented (alongside Component) by components whose values a clip's float track can
/// drive: an opacity group's alpha, an image's colour alpha, a light's intensity... A float
/// track writes to every such component on its target object.
class AnimatedFloatTarget {
 public:
  /// Takes the animated value of `property`; returns false if this component has no such property.
  virtual bool SetAnimatedFloat(std::string_view property, float value) = 0;
  /// The current value of `property`, or nothing if this component has no such property.
  virtual std::optional<float> GetAnimatedFloat(std::string_view property) const = 0;

 protected:
  AnimatedFloatTarget() = default;
  AnimatedFloatTarget(const AnimatedFloatTarget&) = default;
  AnimatedFloatTarget& operator=(const AnimatedFloatTarget&) = default;
  ~AnimatedFloatTarget() = default;
};

}  // namespace platform
