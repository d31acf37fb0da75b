#pragma once
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Color32.h"
#include "platform/input/Joystick.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerTrigger.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace platform {
class Scene;
}

namespace NALVEX::Gumbrawl {


/// The match screen's user interface, laid out for a 1280 × 720 reference screen under one
/// screen-space canvas named "Canvas" (the toasts' parent). Only layout and looks live here;
/// the scene binds the controls to the managers. Object names are unique, so a headless
/// script can click "PlayButton", "NextWaveButton" or "ClaimButton" by name.
///
///   Canvas/Hud          wave progress bar ("LevelInfoPanel": current level's picture, the
///                       cells, next level's picture), level name, wave title, enemy
///                       indicators (ticked at a knockout) and their caption, warning sign (hidden;
///                       the high-contrast option gives it a child "HighContrast" drawn instead)
///   Canvas/Controls     edge markers of enemies out of view, joystick, attack control, rage
///                       bar; hidden until play is pressed
///   Canvas/Menu         the overlay between waves: play button (right edge), sound switch,
///                       wallet; it and the wardrobe hand over through their AnimPlayers
///   Canvas/ScoreBoard   hidden: result picture, earned and final coins, claim and next-wave
///                       buttons (hidden, each with an Animator that has "ClaimAppear" and
///                       "NextWaveButtonAppear"), the coin flights' origin and target
///   Canvas/Loading      hidden: shown while a rewarded advertisement loads
///   Canvas/UiTemplates  inactive: the progress bar cell, the boss banner, the flying coin
class MatchUi {
 public:
  /// Layout units of the reference screen.
  static constexpr float kReferenceWidth = 1280.f;
  static constexpr float kReferenceHeight = 720.f;
  /// An enemy indicator's colour before and after its knockout (which also ticks it).
  static constexpr platform::Color32 kIndicatorColor{255, 255, 255, 255};
  static constexpr platform::Color32 kKilledIndicatorColor{230, 40, 40, 255};
  /// The child of the warning sign drawn in its place in high contrast (made when first asked for).
  static constexpr const char* kHighContrastSign = "HighContrast";

  struct Refs {
    platform::Ref<platform::SceneObject> canvas;
    platform::Ref<platform::SceneObject> controls;
    platform::Ref<platform::SceneObject> menu;
    platform::Ref<platform::SceneObject> scoreBoard;
    platform::Ref<platform::Button> playButton;
    platform::Ref<platform::Joystick> joystick;
    platform::Ref<platform::PointerTrigger> attackControl;
    platform::Ref<platform::Slider> rageSlider;
    /// The full-screen holder of the edge markers and the markers under it; the scene puts
    /// the EdgeMarkers there once its cameras exist.
    platform::Ref<platform::SceneObject> edgeMarkersHolder;
    std::vector<platform::Ref<platform::SceneObject>> edgeMarkers;
    platform::Ref<platform::SceneObject> levelInfoPanel;
    platform::Ref<platform::Image> currentLevelImage;
    platform::Ref<platform::Image> nextLevelImage;
    platform::Ref<platform::Text> levelName;
    platform::Ref<platform::Text> waveTitle;
    std::vector<platform::Ref<platform::Image>> indicators;
    platform::Ref<platform::Image> warning;
    platform::Ref<platform::Button> soundOnButton;
    platform::Ref<platform::Button> soundOffButton;
    platform::Ref<platform::Text> wallet;
    platform::Ref<platform::Image> matchResult;
    platform::Ref<platform::Text> earnedCoins;
    platform::Ref<platform::Text> finalCoins;
    platform::Ref<platform::Button> claimButton;
    platform::Ref<platform::Animator> claimAnimator;
    platform::Ref<platform::Button> nextWaveButton;
    platform::Ref<platform::Animator> nextWaveAnimator;
    platform::Ref<platform::SceneObject> coinOrigin;
    platform::Ref<platform::SceneObject> coinTarget;
    platform::Ref<platform::SceneObject> loading;
    /// Templates (under the inactive "UiTemplates").
    platform::Ref<platform::SceneObject> cellTemplate;
    platform::Ref<platform::SceneObject> bossBanner;
    platform::Ref<platform::SceneObject> coinVfx;
  };

  /// Builds the interface with `indicatorCount` enemy indicators.
  static Refs Build(platform::Scene& scene, int indicatorCount);
};

}  // namespace NALVEX::Gumbrawl
