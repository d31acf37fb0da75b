#pragma once
#include "combat/BaseController.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace NALVEX::Gumbrawl {

/// One enemy fighter, as far as the match controller relies on it: its flags, its health and
/// agent reset for a replayed wave, its target, its fall (which reports the kill), and the
/// stop it keeps while the match is over.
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
  /// The path-finding agent on the enemy's own object, bound on the first frame.
  platform::Ref<platform::NavMeshAgent> agent;
  /// A boss placed in the level; it gets its target from SetTarget. Scene value.
  bool isBoss = false;
  /// Which boss's faces it wears (0..3); 2 also blocks. Scene value.
  int bossIndex = 0;

  EnemyController() = default;

  /// Sets what the enemy chases and faces.
  void SetTarget(platform::Ref<platform::SceneObject> newTarget);
  /// Back to starting health with the agent on; leaves `isFighting` and `isDead` alone.
  void ResetDefaults();

 protected:
  /// First frame: the base work, then health, agent and (for an ordinary enemy) the target.
  void OnStart() override;
  /// While the match is over, stops every frame: no pending attack or steering, agent off.
  void OnUpdate() override;
  /// Falls: marks itself dead, reports the kill, plays the fall, leaves the target search; the
  /// last enemy's fall also goes to the rage camera and slow motion. Destroyed 3 scaled s later.
  void Dead() override;
};

}  // namespace NALVEX::Gumbrawl
