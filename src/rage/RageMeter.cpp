#include "rage/RageMeter.h"

#include "combat/PlayerController.h"
#include "match/GameController.h"

namespace NALVEX::Gumbrawl {

platform::Ref<RageMeter> RageMeter::instance;

void RageMeter::OnCreate() {
  instance = this;
  if (!rageMeter) return;
  // The drain takes fractions of a point each frame; a bar of whole steps would never drain.
  rageMeter->SetWholeNumbers(false);
  rageMeter->SetMinValue(0.f);
  rageMeter->SetMaxValue(maxRageValue);
  rageMeter->SetValue(0.f);
}

void RageMeter::ResetRageMeter() {
  if (rageMeter) rageMeter->SetValue(0.f);
  inRage = false;
  GameController* match = GameController::instance.Get();
  if (!match) return;
  if (match->player) match->player->StopRage();
  match->ResetRageCam();
}

}  // namespace NALVEX::Gumbrawl
