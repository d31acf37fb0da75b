#pragma once
#include <cstdint>

namespace platform {

/// A run of a mesh's index list drawn with one material slot (slot i draws sub-mesh i).
struct SubMesh {
  std::uint32_t indexStart = 0;
  /// A multiple of 3.
  std::uint32_t indexCount = 0;
};

}  // namespace platform
