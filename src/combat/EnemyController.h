#pragma once
#include <string>

#include <glm/vec3.hpp>

#include "combat/BaseController.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavPath.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Routine.h"
#include "wardrobe/OutfitChanger.h"

namespace NALVEX::Gumbrawl {

/// One enemy fighter. It chases its target (the player's fighter) on the navigation mesh,
/// stops at its agent's stopping distance and faces the target, then attacks at random, each
/// attack announced by the match controller's warning sign; the enemy whose `bossIndex` is 2
/// also blocks at random. The player's blows cost it health; exactly at three quarters and at
/// half of its starting health its face changes, and at 0 it falls, reports the kill and is
/// destroyed 3 scaled seconds later. Every delay is in scaled seconds.
///
/// Operations called by name: "SetAgentDestination", "AttackRandomlyF", "BlockRandomlyF"
/// (delayed calls), "Attack" and "PunchFx" (animation events).
class EnemyController : public BaseController {
 public:
  /// The last enemy alive of its wave; set by the match controller, never cleared.
  bool isLastEnemy = false;
  /// Health at the start and after ResetDefaults; scene value.
  int startingHealth = 10;
  /// Health now.
  int currentHealth = 0;
  /// What the enemy chases and faces: the player's fighter (empty reads as none).
  platform::Ref<platform::SceneObject> target;
  /// In fighting range; starts true on the first frame so the first frame out of range chases.
  bool isFighting = false;
  /// True while the block routine runs: blows are ignored and attacks put off.
  bool isBlocking = false;
  /// True from the start of an attack routine to its end.
  bool goingToAttack = false;
  /// The path-finding agent on the enemy's own object, bound on the first frame.
  platform::Ref<platform::NavMeshAgent> agent;
  /// Reused by every reachability test.
  platform::NavPath path;
  /// The face changer added to the enemy's object on the first frame.
  platform::Ref<OutfitChanger> outfitChanger;
  /// Health at which the face shows dark circles (three quarters, truncated).
  int darkCircle = 0;
  /// Health at which the face shows a band-aid (half, truncated).
  int bandAid = 0;
  /// A boss placed in the level; it gets its target from SetTarget. Scene value.
  bool isBoss = false;
  /// Which boss's faces it wears (0..3, else its own outfit's); 2 also blocks. Scene value.
  int bossIndex = 0;
  /// The last flattened direction towards the target, world units (not normalised).
  glm::vec3 lookRotation{0.f};

  /// Scaled seconds a block lasts from its latest start (a block begun during another extends it).
  static constexpr float kBlockSeconds = 2.f;

  EnemyController();
  EnemyController(const EnemyController& other) = default;

  /// Sets what the enemy chases and faces.
  void SetTarget(platform::Ref<platform::SceneObject> newTarget);
  /// Punch-effect events of shared clips land here and do nothing: an enemy has no punch effects.
  void PunchFx(int fxIndex);
  /// Back to starting health, the unhurt face and the agent on; leaves `isFighting` and `isDead`.
  void ResetDefaults();
  /// The moment of an enemy blow: a blow sound ("Melee": a blade sound), then the player's TakeHit.
  void Attack(std::string attackString) override;
  /// A blow of the player: `hitMultiplier` health, a hit reaction for `hitID` 0..9, the damage
  /// number, the faces at the thresholds and the fall at 0. Ignored while blocking or dead.
  void TakeHit(int hitID, int hitMultiplier);

 protected:
  /// First frame: the base work, health, path, agent, steering and target (ordinary enemy),
  /// the thresholds and the face changer.
  void OnStart() override;
  /// Chase or fight at the stopping distance; while the match is over, stops every frame.
  void OnUpdate() override;
  /// Falls: marks itself dead, reports the kill, plays the fall, leaves the target search; the
  /// last enemy's fall also goes to the rage camera and slow motion. Destroyed 3 scaled s later.
  void Dead() override;

  // The delayed-call operations (protected, not public, so a test probe can wrap them).
  /// Steers towards the target's current position if a complete path reaches it.
  void SetAgentDestination();
  /// Starts an attack routine, or while blocking puts itself off by 2 scaled seconds.
  void AttackRandomlyF();
  /// Starts a block routine: blocking for kBlockSeconds, then the next attack 2 or 3 s later.
  void BlockRandomlyF();

 private:
  float DistanceBetweenTarget() const;
  void FaceTarget();
  bool HasPath();
  platform::Routine AttackRandomlyC();
  platform::Routine BlockRandomlyC();
  /// The next attack `seconds` from now.
  void ScheduleNextAttack();
  void SpawnHitFx();

  // Counts the blocks begun, so that only the latest one running ends the block.
  int blockSerial = 0;
};

}  // namespace NALVEX::Gumbrawl
