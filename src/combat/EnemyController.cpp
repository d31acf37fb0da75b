#include "combat/EnemyController.h"

#include "combat/AnimatorParams.h"
#include "combat/PlayerController.h"
#include "match/GameController.h"
#include "platform/physics/CharacterCapsule.h"
#include "platform/scene/Scene.h"
#include "rage/TimeManager.h"

namespace NALVEX::Gumbrawl {

void EnemyController::SetTarget(platform::Ref<platform::SceneObject> newTarget) { target = newTarget; }

void EnemyController::ResetDefaults() {
  currentHealth = startingHealth;
  if (agent) agent->SetEnabled(true);
}

void EnemyController::OnStart() {
  BaseController::OnStart();
  isFighting = true;
  currentHealth = startingHealth;
  agent = Object().GetComponent<platform::NavMeshAgent>();
  if (!isBoss) {
    const GameController* match = GameController::instance.Get();
    if (match && match->player) target = match->player->Object();
  }
}

void EnemyController::OnUpdate() {
  const GameController* match = GameController::instance.Get();
  if (match && match->isGameOver) {
    // Every frame of a finished match, dead or alive: a call scheduled since the last frame
    // must not start an attack or a chase.
    CancelInvoke("AttackRandomlyF");
    CancelInvoke("SetAgentDestination");
    if (agent) agent->SetEnabled(false);
    isFighting = false;
    if (anim) anim->SetBool(AnimatorParams::Move, false);
  }
}

void EnemyController::Dead() {
  // Dead first, so the match controller's search for the last enemy alive skips this one.
  BaseController::Dead();
  if (GameController* match = GameController::instance.Get()) match->onEnemyKilled.Invoke();
  if (anim) anim->SetBool(AnimatorParams::Dead, true);
  // Off the capsule is out of the player's target search too.
  if (auto* capsule = Object().GetComponent<platform::CharacterCapsule>()) capsule->SetEnabled(false);
  if (isLastEnemy) {
    if (GameController* match = GameController::instance.Get()) match->RageCam(10.f);
    // Slow motion begins a frame later whatever the delay says.
    if (TimeManager* time = TimeManager::instance.Get()) time->Activate(0.f);
  }
  GetScene().Destroy(Object(), 3.f);
}

}  // namespace NALVEX::Gumbrawl
