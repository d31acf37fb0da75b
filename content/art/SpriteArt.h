#pragma once
#include <string>
#include <vector>

#include "data/LevelData.h"

namespace NALVEX::Gumbrawl {

/// The user interface's pictures, drawn in code and put into platform::TextureRegistry under
/// the names below (images show a sprite by name). Registering again replaces them.
class SpriteArt {
 public:
  static constexpr const char* kWarning = "Warning";
  static constexpr const char* kBossIcon = "BossIcon";
  static constexpr const char* kCellFace = "CellFace";
  static constexpr const char* kJoystickBack = "JoystickBack";
  static constexpr const char* kJoystickHandle = "JoystickHandle";
  static constexpr const char* kAttackButton = "AttackButton";
  static constexpr const char* kMatchWin = "MatchWin";
  static constexpr const char* kMatchLose = "MatchLose";
  static constexpr const char* kCoin = "Coin";
  static constexpr const char* kPanel = "Panel";
  static constexpr const char* kSoundOn = "SoundOn";
  static constexpr const char* kSoundOff = "SoundOff";
  static constexpr const char* kIndicator = "Indicator";

  /// The picture of level `index` in the wave progress bar.
  static std::string LevelPicture(int index);

  /// Draws and registers every sprite, with one level picture per level of `levels` (its
  /// ground, walls and sun).
  static void RegisterAll(const std::vector<LevelData::Level>& levels);
};

}  // namespace NALVEX::Gumbrawl
