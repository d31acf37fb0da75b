#include "app/RegisterScenes.h"

#include "scenes/DemoScene.h"

namespace NALVEX::Gumbrawl {

void RegisterScenes() { DemoScene::Register(); }

}  // namespace NALVEX::Gumbrawl
