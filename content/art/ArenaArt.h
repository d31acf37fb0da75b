#pragma once
#include <memory>
#include <string>
#include <vector>

#include "data/LevelData.h"
#include "platform/core/Color32.h"
#include "platform/render/Mesh.h"

namespace NALVEX::Gumbrawl {

/// The arenas' floors, laid as flat geometry: the ground's pattern (boards, tiles, mats, wet
/// streaks) cut into rectangles that tile the ground, grouped by colour into one mesh each.
/// Drawn untextured, the floor that fills most of the frame samples no texture at all, which
/// costs a software rasteriser far less than a patterned texture would.
class ArenaArt {
 public:
  /// One colour of the floor and the rectangles of it, at y = 0 and facing up, centred on the
  /// level's origin.
  struct FloorLayer {
    platform::Color32 color{};
    std::shared_ptr<const platform::Mesh> mesh;
  };

  /// The layers of `ground`'s pattern, repeated every `ground.tile` world units; every point of
  /// the ground is covered by exactly one layer, except the wet streaks that lie on the asphalt.
  static std::vector<FloorLayer> Floor(const std::string& name, const LevelData::Ground& ground);
};

}  // namespace NALVEX::Gumbrawl
