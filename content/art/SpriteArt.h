#pragma once
#include <string>
#include <vector>

#include "data/LevelData.h"

namespace NALVEX::Gumbrawl {

/// The user interface's pictures, drawn in code with anti-aliased edges and put into
/// platform::TextureRegistry under the names below (images show a sprite by name).
/// Registering again replaces them. The panel, button and cell sprites carry a border for
/// sliced images: their rounded corners keep their size on any rectangle.
class SpriteArt {
 public:
  static constexpr const char* kWarning = "Warning";
  /// The warning sign for players who need more than colour: another shape (a diamond), black on yellow.
  static constexpr const char* kWarningHighContrast = "WarningHighContrast";
  static constexpr const char* kBossIcon = "BossIcon";
  static constexpr const char* kCellFace = "CellFace";
  static constexpr const char* kJoystickBack = "JoystickBack";
  static constexpr const char* kJoystickHandle = "JoystickHandle";
  static constexpr const char* kAttackButton = "AttackButton";
  static constexpr const char* kMatchWin = "MatchWin";
  static constexpr const char* kMatchLose = "MatchLose";
  static constexpr const char* kCoin = "Coin";
  /// A white rounded rectangle (corner radius 20, border 24) for panels and bars.
  static constexpr const char* kPanel = "Panel";
  /// The panel with a darker lip along its bottom edge, for buttons (border 24, 28 along the
  /// bottom).
  static constexpr const char* kButton = "Button";
  /// A white tick, for what is owned.
  static constexpr const char* kTick = "Tick";
  /// A fighter squaring up, facing right, in white (tinted by the image).
  static constexpr const char* kFighter = "FighterSilhouette";
  /// The same fighter facing left.
  static constexpr const char* kFighterLeft = "FighterSilhouetteLeft";
  /// Clear in the middle, darkening towards the edges: a spotlight over the scene.
  static constexpr const char* kVignette = "Vignette";
  static constexpr const char* kSoundOn = "SoundOn";
  static constexpr const char* kSoundOff = "SoundOff";
  static constexpr const char* kIndicator = "Indicator";

  /// The picture of level `index` in the wave progress bar.
  static std::string LevelPicture(int index);

  /// Registers every sprite, with one level picture per level of `levels` (its ground, walls
  /// and sun). The other sprites are drawn once per process and shared by every scene.
  static void RegisterAll(const std::vector<LevelData::Level>& levels);
};

}  // namespace NALVEX::Gumbrawl
