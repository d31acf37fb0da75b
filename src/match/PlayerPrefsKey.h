#pragma once

namespace NALVEX::Gumbrawl {

/// The nine stored-settings keys of the whole game; every reader and writer uses these texts.
/// Integer keys default to 0 when absent ("Sound" to 1); the two flag lists are "|"-joined
/// decimal flags defaulting to a first owned item and the rest not owned.
class PlayerPrefsKey {
 public:
  static constexpr const char* LevelIndex = "LevelIndex";
  static constexpr const char* SubLevelIndex = "SubLevelIndex";
  static constexpr const char* TotalLevelPassed = "TotalLevelPassed";
  static constexpr const char* OutfitIndex = "OutfitIndex";
  static constexpr const char* PropIndex = "PropIndex";
  static constexpr const char* Coins = "Coins";
  static constexpr const char* UnlockedOutfits = "UnlockedOutfits";
  static constexpr const char* UnlockedProps = "UnlockedProps";
  static constexpr const char* Sound = "Sound";
};

}  // namespace NALVEX::Gumbrawl
