#pragma once
#include <array>
#include <cstdint>

namespace platform {

/// Up to four bones that move one vertex of a skinned mesh. Bone numbers index the mesh's
/// bind poses (and a skinned renderer's bone list); weights are normalised to sum 1 when the
/// mesh is made, and unused entries have weight 0.
struct BoneWeight {
  std::array<std::uint16_t, 4> bones{0, 0, 0, 0};
  std::array<float, 4> weights{1.f, 0.f, 0.f, 0.f};
};

}  // namespace platform
