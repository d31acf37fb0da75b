#pragma once
#include <memory>
#include <string>

namespace platform {

/// What building an animation asset (Clip, AnimatorController) gives back: the shared,
/// immutable asset, or no asset and a message naming the asset and the field at fault.
template <class T>
struct AnimResult {
  std::shared_ptr<const T> value;
  std::string error;

  bool Ok() const { return value != nullptr; }
};

}  // namespace platform
