#pragma once
#include <cstdint>

namespace platform {

/// Names one tween of a TweenSystem: a slot and the generation the slot had when the tween
/// was made, so a handle to a tween that ended never reaches a later one. Empty by default.
struct TweenHandle {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;

  /// Never made by a tween system (a default handle).
  bool IsEmpty() const { return generation == 0; }
  friend bool operator==(TweenHandle, TweenHandle) = default;
};

}  // namespace platform
