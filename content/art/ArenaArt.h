#pragma once
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "data/LevelData.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

namespace NALVEX::Gumbrawl {

/// The arenas' floors, drawn in code: one repeat of a ground pattern as a texture, and the
/// ground's plane with uvs that repeat it every `tile` world units.
class ArenaArt {
 public:
  /// Pixels across one repeat of a floor.
  static constexpr int kFloorSize = 128;

  /// One repeat of `ground`'s pattern in its colour and accent.
  static std::shared_ptr<const platform::Texture> Floor(const std::string& name, const LevelData::Ground& ground);
  /// The ground's top at y = 0, `ground.size` across, its uvs counting repeats.
  static std::shared_ptr<const platform::Mesh> GroundMesh(const std::string& name, const LevelData::Ground& ground);
};

}  // namespace NALVEX::Gumbrawl
