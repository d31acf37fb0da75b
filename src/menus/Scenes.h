#pragma once

namespace NALVEX::Gumbrawl {

/// The names of the game's two scenes, as the scene registry knows them.
class Scenes {
 public:
  /// The scene in which levels are fought.
  static constexpr const char* GameScene = "SampleScene";
  /// The menu scene.
  static constexpr const char* MenuScene = "MenuScene";
};

}  // namespace NALVEX::Gumbrawl
