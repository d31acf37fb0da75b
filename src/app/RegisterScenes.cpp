#include "app/RegisterScenes.h"

#include "scenes/DemoScene.h"
#include "scenes/SampleScene.h"

namespace NALVEX::Gumbrawl {

void RegisterScenes() {
  DemoScene::Register();
  SampleScene::Register();
}

}  // namespace NALVEX::Gumbrawl
