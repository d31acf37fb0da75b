#pragma once
#include "data/LevelData.h"
#include "match/Level.h"

namespace platform {
class NavMesh;
class Scene;
}

namespace NALVEX::Gumbrawl {

/// One level of the roster as scene objects: an inactive root "Level<i>" placed
/// LevelData::kLevelSpacing × i along +x, holding its sun ("Sun"), its ground, walls and props
/// (renderers with box colliders: the ground on the ground layer, the rest on the obstacle
/// layer), and its spawn points ("Wave<w>/Player", "Wave<w>/Enemy<p>"). The boss wave's first
/// enemy spawn point is the level's boss fighter itself ("Wave<w>/Boss"), inactive until its
/// wave begins. The level's ground and obstacles are also handed to the scene's NavMesh
/// (built by the caller once every level is in).
class LevelEnvironment {
 public:
  struct Layers {
    int ground = 0;
    int obstacle = 0;
    int enemy = 0;
  };

  /// The level's root position in the world.
  static glm::vec3 Origin(int index);

  /// Builds level `index` from `data`; returns its roster record for the match controller.
  static Level Build(platform::Scene& scene, const LevelData::Level& data, int index, const Layers& layers,
                     platform::NavMesh& navMesh);
};

}  // namespace NALVEX::Gumbrawl
