#include "rage/RageMeter.h"

#include "combat/MatchLink.h"
#include "combat/PlayerController.h"

namespace NALVEX::Gumbrawl {

platform::Ref<RageMeter> RageMeter::instance;

void RageMeter::OnCreate() {
  instance = this;
  if (!rageMeter) return;
  rageMeter->SetMinValue(0.f);
  rageMeter->SetMaxValue(maxRageValue);
  rageMeter->SetValue(0.f);
}

void RageMeter::ResetRageMeter() {
  if (rageMeter) rageMeter->SetValue(0.f);
  inRage = false;
  if (PlayerController* player = MatchLink::Player()) player->StopRage();
  MatchLink::ResetRageCam();
}

}  // namespace NALVEX::Gumbrawl
