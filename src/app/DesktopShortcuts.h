#pragma once
#include <string>

#include "platform/input/Key.h"

namespace platform {
class Engine;
}

namespace NALVEX::Gumbrawl {

/// The desktop's keyboard shortcuts for the screens between fights: Escape leaves a screen as
/// its back button would, Enter (which the gamepad's Start button holds too) presses its main
/// button. Only the focused screen listens: the first one shown of, topmost first,
///
///   screen                       Escape            Enter
///   LoadingScreen (either scene) -                 ContinueButton, once shown
///   Canvas/Loading, AdLoading    -                 -   (an advertisement is loading)
///   Canvas/ScoreBoard            NextWaveButton    NextWaveButton, once shown
///   Canvas/Wardrobe              BackButton        BuyButton if shown, else SelectButton
///   Canvas/Menu (game scene)     -                 PlayButton
///   Canvas (the menu scene)      -                 PlayButton
///
/// and of its candidates for the key the first that is active and interactable under it is
/// clicked; with none, the key does nothing (a board still counting up does not let Enter
/// reach the Play button under it). The fight itself has no shortcut: its controls are
/// the attack key and the axes.
class DesktopShortcuts {
 public:
  /// Does what `key` means on the focused screen of the engine's active scene, clicking the
  /// button as the script's `click` does; returns the clicked object's path, or empty when
  /// the key means nothing there now.
  static std::string Press(platform::Engine& engine, platform::Key key);

  /// Presses Escape and Enter (in that order) in every frame of `engine` in which they go
  /// down, in the platform-events step, from its next frame on. Call before the first frame
  /// and after the hooks of the devices that inject keys, so their edges are seen.
  static void Attach(platform::Engine& engine);
};

}  // namespace NALVEX::Gumbrawl
