#pragma once
#include "platform/anim/ClipPlayer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"

namespace NALVEX::Gumbrawl {

/// One cell of the wave progress bar: green once its wave is won, playing its clip while its
/// wave is the current one, with the boss mark on the boss wave's cell.
class LevelInfoBar : public platform::Component {
 public:
  /// Plays its default clip while the cell is the current wave's.
  platform::Ref<platform::ClipPlayer> anim;
  /// The boss mark; its object is shown on the boss wave's cell.
  platform::Ref<platform::Image> bossIcon;
  /// The cell's face; green when the wave is won, white otherwise.
  platform::Ref<platform::Image> image;

  LevelInfoBar() = default;
  LevelInfoBar(const LevelInfoBar& other) = default;

  /// Width 20 and height 80 layout units for the boss wave's cell, else 60; local scale 1.
  void ResetDefaultSize(bool isBoss);
  void IsCompleted(bool isIt);
  /// Plays the cell's clip when it becomes the current wave's, stops it otherwise.
  void IsCurrentLevel(bool isIt);
  void IsBossLevel(bool isIt);

  /// Whether the cell is the current wave's / the boss wave's.
  bool CurrentLevel() const { return isCurrentLevel; }
  bool BossLevel() const { return isBossLevel; }

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  platform::Ref<platform::UiRect> rect;
  bool isCurrentLevel = false;
  bool isBossLevel = false;
};

}  // namespace NALVEX::Gumbrawl
