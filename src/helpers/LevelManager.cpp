#include "helpers/LevelManager.h"

#include <algorithm>
#include <memory>
#include <string>

#include "menus/Scenes.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"

namespace NALVEX::Helpers {

namespace {
// The load stops here while its activation is forbidden.
constexpr float kReadyProgress = 0.9f;

void SetShown(const platform::Ref<platform::SceneObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

// Said once a load rather than once a frame.
void LogUnset(bool set, const char* field) {
  if (!set) platform::Log::Write(std::string("LevelManager: ") + field + " is not set in the scene");
}
}  // namespace

LevelManager::LevelManager() {
  RegisterCall("LoadLevel", &LevelManager::LoadLevel);
  RegisterCall("RestartLevel", &LevelManager::RestartLevel);
  RegisterCall("LoadMenuScene", &LevelManager::LoadMenuScene);
  RegisterCall("LoadGameScene", &LevelManager::LoadGameScene);
  RegisterCall("TapToContinue", &LevelManager::TapToContinue);
}

void LevelManager::OnCreate() {
  instance = this;
  // Last among its siblings, so the loading screen is drawn over the rest of the interface.
  GetTransform().SetAsLastSibling();
}

void LevelManager::LoadLevel(std::string sceneName) { StartRoutine(LoadAsynchronously(std::move(sceneName))); }

void LevelManager::RestartLevel() {
  // The name is read now: a restart is a full, fresh load of whatever scene is active.
  platform::Scene* active = platform::Engine::Current().ActiveScene();
  LoadLevel(active ? active->Name() : GetScene().Name());
}

void LevelManager::LoadMenuScene() { LoadLevel(Gumbrawl::Scenes::MenuScene); }

void LevelManager::LoadGameScene() { LoadLevel(Gumbrawl::Scenes::GameScene); }

void LevelManager::TapToContinue() { isButtonPressed = true; }

float LevelManager::LoadingBarValue(float progress) { return std::clamp(progress / kReadyProgress, 0.f, 1.f); }

platform::Routine LevelManager::LoadAsynchronously(std::string sceneName) {
  // An unknown name gives no load (the engine logs it): the scene stays as it is.
  const std::shared_ptr<platform::SceneLoad> load = platform::Engine::Current().LoadSceneAsync(sceneName);
  if (!load) co_return;
  load->allowSceneActivation = false;

  // Cleared at every load, so a tap from an earlier load never carries over.
  isButtonPressed = false;
  LogUnset(static_cast<bool>(loadingScreen), "loadingScreen");
  LogUnset(static_cast<bool>(loadingBar), "loadingBar");
  LogUnset(static_cast<bool>(sceneActivationButton), "sceneActivationButton");
  SetShown(sceneActivationButton, false);
  SetShown(loadingScreen, true);

  while (!load->isDone) {
    // A scene that could not be built (the engine logged why) never comes: the screen goes and
    // the current scene plays on.
    if (load->failed) {
      SetShown(loadingScreen, false);
      co_return;
    }
    if (loadingBar) loadingBar->SetValue(LoadingBarValue(load->progress));
    if (load->progress >= kReadyProgress) {
      if (loadingBar) loadingBar->Object().SetActive(false);
      SetShown(sceneActivationButton, true);
      // Only the routine allows the activation, never the tap itself, and only once the
      // scene is fully loaded.
      if (isButtonPressed) load->allowSceneActivation = true;
    }
    // A frame wait, not a timed one: the loader must run while the time scale is 0.
    co_await platform::NextFrame{};
  }
}

}  // namespace NALVEX::Helpers
