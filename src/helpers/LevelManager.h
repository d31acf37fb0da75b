#pragma once
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Routine.h"
#include "platform/ui/Slider.h"

namespace NALVEX::Helpers {

/// The scene loader: loads the next scene in the background behind a loading screen and
/// holds it back until the player taps the continue button, which shows once the load has
/// reached 0.9. Its waits are frame waits, so it works at any time scale, 0 included, and it
/// never changes the time scale. The start operations are bound to buttons in the scenes.
class LevelManager : public platform::Component {
 public:
  /// The loader of the running scene, set when it is created; empty once it is gone.
  static inline platform::Ref<LevelManager> instance;

  /// The full-screen loading panel, hidden in the scene until a load shows it. Scene value.
  platform::Ref<platform::SceneObject> loadingScreen;
  /// The progress bar inside the loading screen, 0 to 1. Scene value.
  platform::Ref<platform::Slider> loadingBar;
  /// Holds the continue button. Scene value.
  platform::Ref<platform::SceneObject> sceneActivationButton;
  /// The continue button was tapped during the current load.
  bool isButtonPressed = false;

  LevelManager();

  /// Starts loading `sceneName`; returns at once.
  void LoadLevel(std::string sceneName);
  /// Starts a fresh load of the scene active at the moment of the call.
  void RestartLevel();
  /// Starts loading "MenuScene".
  void LoadMenuScene();
  /// Starts loading "SampleScene".
  void LoadGameScene();
  /// Records the tap on the continue button; the loading routine acts on it at its next pass.
  void TapToContinue();

  /// The bar's value for a load progress: progress / 0.9, clamped to 0..1 (full at 0.9).
  static float LoadingBarValue(float progress);

 protected:
  void OnCreate() override;

 private:
  /// The loading routine: one pass at once, then one a frame until the load is done.
  platform::Routine LoadAsynchronously(std::string sceneName);
};

}  // namespace NALVEX::Helpers
