#include "combat/PlayerController.h"

#include "combat/AnimatorParams.h"
#include "platform/scene/SceneObject.h"

namespace NALVEX::Gumbrawl {

void PlayerController::StopRage() {
  if (rageAura) rageAura->Stop(platform::ParticleSystem::StopBehavior::StopEmitting, true);
  if (rageAudio) rageAudio->Stop();
}

void PlayerController::Win() {
  if (!anim) return;
  anim->SetBool(AnimatorParams::Move, false);
  anim->SetBool(AnimatorParams::IsFighting, false);
  anim->SetBool(AnimatorParams::Win, true);
}

void PlayerController::Idle() {
  isDead = false;
  if (!anim) return;
  anim->SetBool(AnimatorParams::Dead, false);
  anim->SetBool(AnimatorParams::Win, false);
}

platform::CharacterCapsule* PlayerController::MovementCapsule() const {
  return Object().GetComponent<platform::CharacterCapsule>();
}

}  // namespace NALVEX::Gumbrawl
