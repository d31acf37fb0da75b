#include "rage/RageMeter.h"

#include "combat/PlayerController.h"
#include "match/GameController.h"
#include "platform/time/Clock.h"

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

void RageMeter::IncreaseRage() {
  if (inRage || !rageMeter) return;
  rageMeter->SetValue(rageMeter->Value() + 1.f);
  // Exact on purpose: the slider lands a point past the top exactly on it.
  if (rageMeter->Value() != rageMeter->MaxValue()) return;
  inRage = true;
  GameController* match = GameController::instance.Get();
  if (!match) return;
  if (match->player) match->player->StartRage();
  match->RageCam(2.f);
}

void RageMeter::OnUpdate() {
  if (!rageMeter) return;
  const float value = rageMeter->Value();
  if (value != 0.f) {
    // Scaled, so slow motion drains it slower; the slider stops it exactly at 0.
    rageMeter->SetValue(value - platform::Time::deltaTime());
    return;
  }
  if (!inRage) return;
  inRage = false;
  GameController* match = GameController::instance.Get();
  if (!match) return;
  if (match->player) match->player->StopRage();
  match->ResetRageCam();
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
