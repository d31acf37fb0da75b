#include "app/RegisterScenes.h"

#include "menus/Notification.h"
#include "scenes/DemoScene.h"
#include "scenes/MenuScene.h"
#include "scenes/SampleScene.h"

namespace NALVEX::Gumbrawl {

void RegisterScenes() {
  DemoScene::Register();
  MenuScene::Register();
  SampleScene::Register();
  RegisterNotificationResource();
}

}  // namespace NALVEX::Gumbrawl
