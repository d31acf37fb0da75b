#include "app/RegisterScenes.h"

#include "menus/GameOptions.h"
#include "menus/Notification.h"
#include "menus/OptionsScreen.h"
#include "platform/backends/headless/ScriptedInput.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "scenes/DemoScene.h"
#include "scenes/MenuScene.h"
#include "scenes/OptionEffects.h"
#include "scenes/SampleScene.h"
#include "sounds/GameSounds.h"

namespace NALVEX::Gumbrawl {

void RegisterScenes() {
  DemoScene::Register();
  MenuScene::Register();
  SampleScene::Register();
  RegisterNotificationResource();
  RegisterGameSounds();  // synthesised once at start-up, not when the first scene asks
  // `option NAME VALUE` in scripts (and replays) sets the player's options as the screen would.
  platform::ScriptedInput::SetOptionHandler(
      {.check = [](std::string_view name, std::string_view value) { return GameOptions::CheckWord(name, value); },
       .apply = [](platform::Engine& engine, std::string_view name, std::string_view value) {
         std::string error;
         if (!GameOptions::SetFromText(engine.GetSettings(), name, value, error)) return error;
         if (platform::Scene* scene = engine.ActiveScene()) {
           OptionEffects::Apply(engine.GetSettings(), *scene);
           for (OptionsScreen* screen : scene->FindComponents<OptionsScreen>()) screen->Refresh();
         }
         return std::string();
       }});
}

}  // namespace NALVEX::Gumbrawl
