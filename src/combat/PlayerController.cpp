/*
 * Turns the input reader's axes and attack flag into animator parameters and into a chain of
 * random moves, and lands the blows of that chain on the current target. The frame update starts a
 * combo; later moves arrive through PlayRandomAnimation(), which draws the next number from the
 * kind of the move before it. That number is shared state: the animator receives it as StateID and
 * the enemy receives it with the blow. Death and victory hand over to GameController, which
 * switches input and rage off and later revives the fighter with Idle().
 */
#include "combat/PlayerController.h"

#include <string>

#include "combat/AnimatorParams.h"
#include "combat/EnemyController.h"
#include "helpers/InputManager.h"
#include "match/GameController.h"
#include "menus/AudioManager.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/scene/SceneObject.h"
#include "rage/RageMeter.h"

namespace NALVEX::Gumbrawl {

namespace {

// Without an input reader in the scene the fighter reads as standing still, not attacking.
const Helpers::InputManager* Input() { return Helpers::InputManager::instance.Get(); }

}  // namespace

// Animation events find these two methods by the registered string, so a changed string must be
// changed in the clips as well.
PlayerController::PlayerController() {
  RegisterCall("PunchFx", &PlayerController::PunchFx);
  RegisterCall("SetCurrentMove", &PlayerController::SetCurrentMove);
}

void PlayerController::Reset() { StopRage(); }

// `currentMove` is the gate of a combo. The first frame with the attack held finds NONE and draws
// a move; later frames find a kind and leave the chain to the clips. Releasing the control puts
// NONE back, so the next press starts afresh. A dead fighter returns first, which keeps the
// parameters as Dead() left them.
void PlayerController::OnUpdate() {
  if (isDead) return;
  const Helpers::InputManager* input = Input();
  const bool moving = input && (input->InputX() != 0.f || input->InputZ() != 0.f);
  const bool attacking = input && input->IsAttacking();
  if (anim) {
    anim->SetBool(AnimatorParams::Move, moving);
    anim->SetBool(AnimatorParams::IsFighting, attacking);
  }
  FaceTarget();
  if (attacking && currentMove == Moves::NONE)
    PlayRandomAnimation();
  else if (!attacking && currentMove != Moves::NONE)
    currentMove = Moves::NONE;
}

// Without a target the fighter keeps its present heading, and `lookRotation` keeps its last value.
void PlayerController::FaceTarget() {
  if (!FOV || !FOV->target) return;
  FaceTowards(FOV->target->GetTransform().Position(), lookRotation);
}

// The draw must come before SetCurrentMove(), because it picks its table by the kind of the move
// just ending. After move 2 (LEFT_PUNCH) a draw of 7 sends StateID 7 and makes the kind KICK.
void PlayerController::PlayRandomAnimation() {
  GetNextMoveNumber();
  if (anim) anim->SetInteger(AnimatorParams::StateID, moveNumber);
  SetCurrentMove(moveNumber);
}

void PlayerController::SetCurrentMove(int stateID) {
  if (stateID >= 0 && stateID < static_cast<int>(kMoveKinds.size()))
    currentMove = kMoveKinds[static_cast<std::size_t>(stateID)];
}

int PlayerController::GetNextMoveNumber() {
  // Each table holds at least six different numbers, so a differing one is always drawn soon.
  int candidate = moveNumber;
  // A combo's tables already leave out the kind just played: after moves 2, 3 or 4 the choice is
  // 0, 1, 5, 6, 7, 8 or 9. The repeat therefore matters mostly from NONE, where all of 0..9 can
  // come up, the last number included.
  do {
    switch (currentMove) {
      case Moves::NONE:
        candidate = platform::Random::Range(0, 10);
        break;
      case Moves::LEFT_PUNCH:
        candidate = possibleMovesAfterLeftPunch[static_cast<std::size_t>(
            platform::Random::Range(0, static_cast<int>(possibleMovesAfterLeftPunch.size())))];
        break;
      case Moves::RIGHT_PUNCH:
        candidate = possibleMovesAfterRightPunch[static_cast<std::size_t>(
            platform::Random::Range(0, static_cast<int>(possibleMovesAfterRightPunch.size())))];
        break;
      case Moves::KICK:
        candidate = possibleMovesAfterKick[static_cast<std::size_t>(
            platform::Random::Range(0, static_cast<int>(possibleMovesAfterKick.size())))];
        break;
    }
  } while (candidate == moveNumber);
  moveNumber = candidate;
  return moveNumber;
}

void PlayerController::Attack(std::string attackString) {
  (void)attackString;
  if (FOV && FOV->target) {
    EnemyController* enemy = FOV->target->GetComponent<EnemyController>();
    if (!enemy) {
      // The target mask reaches something that is not an enemy fighter: the scene is at fault.
      platform::Log::Write("PlayerController: target '" + FOV->target->Name() + "' has no EnemyController");
    } else {
      // Read now: the blow itself may end the wave, and with it rage.
      const int multiplier = rageAudio && rageAudio->IsPlaying() ? 2 : 1;
      // The enemy gets the number of the move chosen last, so a blow has to fall before the next
      // move is drawn.
      enemy->TakeHit(moveNumber, multiplier);
      if (RageMeter* meter = RageMeter::instance.Get()) meter->IncreaseRage();
    }
  }
  PlayAttackSound();
}

void PlayerController::PlayAttackSound() {
  const AudioManager* sounds = AudioManager::instance.Get();
  // An empty list has to leave here, since there would be no valid index to draw below.
  if (!sounds || sounds->attackAudioClips.empty()) {
    platform::Log::Write("PlayerController: no attack sounds to play");
    return;
  }
  const auto& clips = sounds->attackAudioClips;
  const auto& clip = clips[static_cast<std::size_t>(platform::Random::Range(0, static_cast<int>(clips.size())))];
  if (attackAudio) attackAudio->PlayOneShot(clip);
}

// The playing sound doubles as the rage flag that Attack() reads, so without `rageAudio` the aura
// shows but blows still count once.
void PlayerController::StartRage() {
  if (rageAura) rageAura->Play(true);
  if (rageAudio) rageAudio->Play();
}

void PlayerController::StopRage() {
  if (rageAura) rageAura->Stop(platform::ParticleSystem::StopBehavior::StopEmitting, true);
  if (rageAudio) rageAudio->Stop();
}

void PlayerController::PunchFx(int fxIndex) {
  // An empty slot inside the list is treated like an index outside it.
  if (fxIndex < 0 || static_cast<std::size_t>(fxIndex) >= punchFx.size() || !punchFx[static_cast<std::size_t>(fxIndex)]) {
    platform::Log::Write("PlayerController: no punch effect " + std::to_string(fxIndex) + " among " +
                         std::to_string(punchFx.size()));
    return;
  }
  punchFx[static_cast<std::size_t>(fxIndex)]->Play(true);
}

// Input has to be off before this call, as LevelCompleted() arranges; otherwise the next update
// would set `Move` or `IsFighting` again from held controls.
void PlayerController::Win() {
  if (!anim) return;
  anim->SetBool(AnimatorParams::Move, false);
  anim->SetBool(AnimatorParams::IsFighting, false);
  anim->SetBool(AnimatorParams::Win, true);
}

void PlayerController::Idle() {
  // Cleared even without an animator, because OnUpdate() and TakeHit() both stop at this flag.
  isDead = false;
  if (!anim) return;
  anim->SetBool(AnimatorParams::Dead, false);
  anim->SetBool(AnimatorParams::Win, false);
}

// Without an animator the "Idle" exemption falls away, and without an input reader the fighter
// cannot die here.
void PlayerController::TakeHit() {
  if (isDead) return;
  if (anim && anim->CurrentStateIsNamed(0, AnimatorParams::kIdleState)) return;
  const Helpers::InputManager* input = Input();
  if (input && input->IsAttacking()) Dead();
}

void PlayerController::Dead() {
  // The fighter must be marked dead before GameOver(): the score routine started there runs its
  // first step at once and reads `isDead` to tell a loss from a win.
  BaseController::Dead();
  if (anim) {
    anim->SetBool(AnimatorParams::Move, false);
    anim->SetBool(AnimatorParams::IsFighting, false);
    anim->SetBool(AnimatorParams::Dead, true);
  }
  if (GameController* match = GameController::instance.Get()) match->GameOver();
}

platform::CharacterCapsule* PlayerController::MovementCapsule() const {
  return Object().GetComponent<platform::CharacterCapsule>();
}

}  // namespace NALVEX::Gumbrawl
