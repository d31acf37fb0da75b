#include "app/RegisterScenes.h"

#include "menus/Notification.h"
#include "scenes/DemoScene.h"
#include "scenes/MenuScene.h"
#include "scenes/SampleScene.h"
#include "sounds/GameSounds.h"

namespace NALVEX::Gumbrawl {

void RegisterScenes() {
  DemoScene::Register();
  MenuScene::Register();
  SampleScene::Register();
  RegisterNotificationResource();
  RegisterGameSounds();  // synthesised once at start-up, not when the first scene asks
}

}  // namespace NALVEX::Gumbrawl
