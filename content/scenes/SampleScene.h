#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "data/LevelData.h"

namespace platform {
class Scene;
}

namespace NALVEX::Gumbrawl {

/// The game scene, where the levels are fought, built in code from the roster in
/// content/data/levels.json:
///
///   Level0..Level3   the four environments (inactive; the match controller switches the
///                    current one on), kLevelSpacing apart along +x, one navigation mesh for all
///   Templates        inactive: the enemy template and the effect templates
///   Player           the player's fighter (layer kPlayerLayer)
///   MatchCamera      the camera with its rage camera
///   Canvas           the match screen (see MatchUi), the wardrobe, the economy buttons and
///                    the loading screen (see WardrobeUi)
///   Managers         GameController, InputManager, RageMeter, TimeManager, AudioManager,
///                    ParticleManager, OutfitManager, CoinManager, AdManager, LevelManager
///
/// The play button starts the wave (StartGame), hides the menu, shows the controls and hands
/// the camera to the joystick (ResetRageCam). A roster, outfits.json or props.json that does not
/// read stops the build: the scene is refused (Scene::FailBuild) with the loader's message, which
/// names the file and the field, and nothing of it runs.
class SampleScene {
 public:
  static constexpr const char* kName = "SampleScene";

  // Physics layers.
  static constexpr int kPlayerLayer = 8;
  static constexpr int kEnemyLayer = 9;
  /// Walls and props: they stop the player and hide enemies from the view cone.
  static constexpr int kObstacleLayer = 10;
  /// The ground: for rays only, never in the way of a fighter or of sight.
  static constexpr int kGroundLayer = 11;

  /// The navigation mesh of the levels built in, baked ahead (content/data; `make navmesh-record`
  /// writes it anew from BakeNavMesh).
  static constexpr const char* kNavMeshFile = "arena.navmesh";

  /// Registers the scene's builder under kName.
  static void Register();
  /// Builds the scene from the roster built into the game.
  static void Build(platform::Scene& scene);
  /// Builds the scene from `levelsJson`, the text of a levels.json.
  static void Build(platform::Scene& scene, std::string_view levelsJson);
  /// Builds the scene from a roster already read.
  static void Build(platform::Scene& scene, const std::vector<LevelData::Level>& levels);

  /// Builds the game scene from the roster built in and voxelises its navigation mesh afresh
  /// into `file` (what kNavMeshFile must hold); returns what failed, or empty.
  static std::string BakeNavMesh(std::vector<unsigned char>& file);
};

}  // namespace NALVEX::Gumbrawl
