#include "combat/EnemyController.h"

#include <glm/geometric.hpp>

#include "combat/AnimatorParams.h"
#include "combat/ParticleManager.h"
#include "combat/PlayerController.h"
#include "match/GameController.h"
#include "menus/AudioManager.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/physics/CharacterCapsule.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/Scene.h"
#include "rage/TimeManager.h"

namespace NALVEX::Gumbrawl {

namespace {

constexpr float kSteerInterval = 0.2f;
constexpr float kWarningSeconds = 0.5f;
constexpr float kStrikeSeconds = 0.1f;
constexpr float kRecoverSeconds = 1.f;
constexpr float kBlockedAttackDelay = 2.f;
constexpr float kFallSeconds = 3.f;
constexpr int kBlockingBoss = 2;

// Hit reaction trigger of each hitID 0..9.
constexpr int kHitTriggers[10] = {AnimatorParams::HitA, AnimatorParams::HitD, AnimatorParams::HitA,
                                  AnimatorParams::HitC, AnimatorParams::HitB, AnimatorParams::HitA,
                                  AnimatorParams::HitD, AnimatorParams::HitD, AnimatorParams::HitC,
                                  AnimatorParams::HitA};

// A whole number of seconds drawn uniformly from [lo, hiExclusive).
float WholeSeconds(int lo, int hiExclusive) { return static_cast<float>(platform::Random::Range(lo, hiExclusive)); }

}  // namespace

EnemyController::EnemyController() {
  RegisterCall("SetAgentDestination", &EnemyController::SetAgentDestination);
  RegisterCall("AttackRandomlyF", &EnemyController::AttackRandomlyF);
  RegisterCall("BlockRandomlyF", &EnemyController::BlockRandomlyF);
  RegisterCall("PunchFx", &EnemyController::PunchFx);
}

void EnemyController::SetTarget(platform::Ref<platform::SceneObject> newTarget) { target = newTarget; }

void EnemyController::PunchFx(int fxIndex) { (void)fxIndex; }

void EnemyController::ResetDefaults() {
  currentHealth = startingHealth;
  if (outfitChanger) outfitChanger->ChangeFaceMat(0, bossIndex);
  if (agent) agent->SetEnabled(true);
}

void EnemyController::OnStart() {
  BaseController::OnStart();
  isFighting = true;
  currentHealth = startingHealth;
  path = platform::NavPath();
  agent = Object().GetComponent<platform::NavMeshAgent>();
  if (!isBoss) {
    InvokeRepeating("SetAgentDestination", 0.f, kSteerInterval);
    const GameController* match = GameController::instance.Get();
    if (match && match->player) target = match->player->Object();
  }
  darkCircle = startingHealth * 75 / 100;
  bandAid = startingHealth * 50 / 100;
  // A copy of an enemy that had already started brings its (remapped) changer along.
  if (!outfitChanger) outfitChanger = Object().AddComponent<OutfitChanger>();
  outfitChanger->bodyMesh = Object().GetComponentInChildren<platform::SkinnedMeshRenderer>(true);
  outfitChanger->isBoss = isBoss;
  outfitChanger->bossIndex = bossIndex;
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
    return;
  }
  if (isDead || !target) return;

  const float stoppingDistance = agent ? agent->stoppingDistance : 0.f;
  if (DistanceBetweenTarget() <= stoppingDistance) {
    if (!isFighting) {
      isFighting = true;
      if (agent) agent->updateRotation = false;
      if (anim) anim->SetBool(AnimatorParams::Move, false);
      Invoke("AttackRandomlyF", WholeSeconds(3, 5));
      CancelInvoke("SetAgentDestination");
    }
    FaceTarget();
  } else if (isFighting) {
    isFighting = false;
    if (agent) agent->updateRotation = true;
    if (anim) anim->SetBool(AnimatorParams::Move, true);
    // A routine already running finishes; only the attacks still to come are dropped.
    CancelInvoke("AttackRandomlyF");
    InvokeRepeating("SetAgentDestination", 0.f, kSteerInterval);
  }
}

float EnemyController::DistanceBetweenTarget() const {
  return glm::distance(target->GetTransform().Position(), GetTransform().Position());
}

void EnemyController::FaceTarget() { FaceTowards(target->GetTransform().Position(), lookRotation); }

void EnemyController::SetAgentDestination() {
  if (!target || !agent) return;
  if (HasPath()) agent->SetDestination(target->GetTransform().Position());
}

bool EnemyController::HasPath() {
  // True only for a complete path: a partial one would lead to the wrong side of a wall.
  return agent->CalculatePath(target->GetTransform().Position(), path);
}

void EnemyController::AttackRandomlyF() {
  if (isBlocking) {
    Invoke("AttackRandomlyF", kBlockedAttackDelay);
    return;
  }
  StartRoutine(AttackRandomlyC());
}

platform::Routine EnemyController::AttackRandomlyC() {
  goingToAttack = true;
  if (GameController* match = GameController::instance.Get()) match->Warning();
  co_await platform::WaitSeconds{kWarningSeconds};

  if (anim) {
    anim->SetBool(AnimatorParams::IsFighting, true);
    anim->SetInteger(AnimatorParams::StateID, platform::Random::Range(0, 10));
  }
  if (bossIndex == kBlockingBoss) {
    const int r = platform::Random::Range(0, 5);
    if (r == 2 || r == 3)
      Invoke("BlockRandomlyF", static_cast<float>(r));
    else
      ScheduleNextAttack();
  } else {
    ScheduleNextAttack();
  }
  co_await platform::WaitSeconds{kStrikeSeconds};

  if (anim) anim->SetBool(AnimatorParams::IsFighting, false);
  co_await platform::WaitSeconds{kRecoverSeconds};

  goingToAttack = false;
}

void EnemyController::ScheduleNextAttack() { Invoke("AttackRandomlyF", WholeSeconds(2, 4)); }

void EnemyController::BlockRandomlyF() { StartRoutine(BlockRandomlyC()); }

platform::Routine EnemyController::BlockRandomlyC() {
  const int serial = ++blockSerial;
  isBlocking = true;
  if (anim) anim->SetBool(AnimatorParams::IsBlocking, true);
  co_await platform::WaitSeconds{kBlockSeconds};

  // A later block has taken over: it ends the block and schedules what follows.
  if (serial != blockSerial) co_return;
  isBlocking = false;
  if (anim) anim->SetBool(AnimatorParams::IsBlocking, false);
  // A block takes the place of the next attack in the chain; without this the boss would
  // never attack again. Out of range the return to fighting range schedules it instead.
  if (isFighting && !isDead && !IsInvoking("AttackRandomlyF")) ScheduleNextAttack();
}

void EnemyController::Attack(std::string attackString) {
  const AudioManager* sounds = AudioManager::instance.Get();
  if (!sounds || sounds->attackAudioClips.empty()) {
    platform::Log::Write("EnemyController: no attack sounds to play");
  } else {
    const auto& blows = sounds->attackAudioClips;
    auto clip = blows[static_cast<std::size_t>(platform::Random::Range(0, static_cast<int>(blows.size())))];
    if (attackString == "Melee") {
      const auto& blades = sounds->swordAudioClips;
      if (blades.empty())
        platform::Log::Write("EnemyController: no sword sounds for a \"Melee\" attack");
      else
        clip = blades[static_cast<std::size_t>(platform::Random::Range(0, static_cast<int>(blades.size())))];
    }
    if (attackAudio) attackAudio->PlayOneShot(clip);
  }
  // The blow lands whatever the distance; the player's side decides whether it kills.
  GameController* match = GameController::instance.Get();
  if (match && match->player) match->player->TakeHit();
}

void EnemyController::TakeHit(int hitID, int hitMultiplier) {
  if (isBlocking || isDead) return;

  // An enemy standing in its resting stance while it winds up an attack is not interrupted.
  const bool windingUp = goingToAttack && anim && anim->CurrentStateIsNamed(0, AnimatorParams::kIdleState);
  if (!windingUp && anim && hitID >= 0 && hitID < 10) anim->SetTrigger(kHitTriggers[hitID]);

  currentHealth -= hitMultiplier;

  platform::Transform& self = GetTransform();
  if (ParticleManager* effects = ParticleManager::instance.Get())
    effects->DamagePopUp(self.Position() + 1.5f * self.Up(),
                         platform::QuatFromEuler(self.EulerAngles() + glm::vec3(0.f, 180.f, 0.f)), hitMultiplier);

  // Only a blow that lands exactly on a threshold changes the face.
  if (currentHealth == darkCircle) {
    if (outfitChanger) outfitChanger->ChangeFaceMat(1, bossIndex);
    SpawnHitFx();
  } else if (currentHealth == bandAid) {
    if (outfitChanger) outfitChanger->ChangeFaceMat(2, bossIndex);
    SpawnHitFx();
  } else if (currentHealth <= 0) {
    Dead();
  }
}

void EnemyController::SpawnHitFx() {
  ParticleManager* effects = ParticleManager::instance.Get();
  if (!effects) return;
  effects->SpawnHitFx(GetTransform().Position() + glm::vec3(0.f, 1.f, 0.f) + platform::Random::InsideUnitSphere());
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
  GetScene().Destroy(Object(), kFallSeconds);
}

}  // namespace NALVEX::Gumbrawl
