#pragma once
#include <string_view>

namespace platform {

/// A snapshot of one state of an Animator layer.
struct AnimatorStateInfo {
  /// Views the controller's text: valid while the animator keeps that controller.
  std::string_view name;
  /// AnimParamId(name).
  int nameHash = 0;
  /// Time in the state over its length; keeps growing past 1 (its whole part counts the passes).
  float normalizedTime = 0.f;
  /// Seconds (1 for a state without a clip).
  float length = 0.f;
  /// The state's speed times the animator's.
  float speed = 0.f;
  bool loop = false;

  bool IsName(std::string_view stateName) const { return name == stateName; }
};

}  // namespace platform
