#include "app/RegisterScenes.h"

#include "menus/Notification.h"
#include "scenes/DemoScene.h"
#include "scenes/SampleScene.h"

namespace NALVEX::Gumbrawl {

void RegisterScenes() {
  DemoScene::Register();
  SampleScene::Register();
  RegisterNotificationResource();
}

}  // namespace NALVEX::Gumbrawl
