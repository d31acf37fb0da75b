#pragma once
#include <cstdint>
#include <initializer_list>

#include "platform/core/Assert.h"

namespace platform {

/// A set of physics layers (0-31, a scene object's Layer()) as one bit each.
struct LayerMask {
  std::uint32_t bits = 0;

  /// Every layer.
  static constexpr LayerMask All() { return {0xFFFFFFFFu}; }
  /// No layer: a query with it finds nothing.
  static constexpr LayerMask None() { return {0u}; }
  /// The given layers; a layer outside 0-31 is a programmer error.
  static constexpr LayerMask Of(std::initializer_list<int> layers) {
    LayerMask mask;
    for (int layer : layers) {
      PLATFORM_ASSERT(layer >= 0 && layer <= 31, "LayerMask::Of: layers are 0-31");
      if (layer >= 0 && layer <= 31) mask.bits |= 1u << layer;
    }
    return mask;
  }

  /// True if `layer` (0-31) is in the set; any other value is in no set.
  constexpr bool Contains(int layer) const {
    return layer >= 0 && layer <= 31 && (bits & (1u << layer)) != 0;
  }
  /// Union, intersection and complement of layer sets.
  constexpr LayerMask operator|(LayerMask other) const { return {bits | other.bits}; }
  constexpr LayerMask operator&(LayerMask other) const { return {bits & other.bits}; }
  constexpr LayerMask operator~() const { return {~bits}; }
  friend constexpr bool operator==(LayerMask, LayerMask) = default;
};

}  // namespace platform
