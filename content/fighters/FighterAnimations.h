#pragma once
#include <memory>

#include "platform/anim/AnimatorController.h"

namespace NALVEX::Gumbrawl {

/// The fighters' animation controllers and their short procedural clips, made once per process
/// and shared by every fighter. Both carry the ten parameters of AnimatorParams (by their exact
/// names) and the resting state "Idle" on layer 0.
///
/// Player ("Player Fighter"): Idle, Run (while Move), Move0..Move9 (entered at once while
/// IsFighting with StateID = the move; back to Idle when IsFighting goes false or the clip
/// ends), Win (while Win), Dead (while Dead). Each move clip is kMoveLength long and calls, by
/// animation event, "Attack" with "Punch" or "Kick" and "PunchFx" with its effect index (0 left
/// fist, 1 right fist, 2 right foot) at kMoveBlowTime, then "PlayRandomAnimation" at
/// kMoveChainTime to chain the next move while the attack control is held. Moves 0, 1, 5, 6
/// are right punches, 2, 3, 4 left punches, 7, 8, 9 kicks (the player's move kinds).
///
/// Enemy ("Enemy Fighter"): Idle, Run (while Move), Attack0..Attack9 (entered at once while
/// IsFighting with StateID = the attack; the clip plays out whatever IsFighting does after),
/// HitA..HitD (on their triggers, from Idle, Run or another reaction, restarting on each; a
/// blow during a strike shows after it), Block (while IsBlocking), Win, Dead.
/// Each attack clip is kAttackLength long and calls "Attack" at kAttackBlowTime with
/// "Melee" for attacks 2, 5 and 8 (a chop) and "Punch" for the others, and "PunchFx" with 0
/// or 1. Dead is never left on either controller while Dead stays true.
class FighterAnimations {
 public:
  /// Scaled seconds of a player's move clip, the blow in it, and the chaining of the next move.
  static constexpr float kMoveLength = 0.5f;
  static constexpr float kMoveBlowTime = 0.25f;
  static constexpr float kMoveChainTime = 0.4f;
  /// Scaled seconds of an enemy's attack clip and its blow.
  static constexpr float kAttackLength = 0.8f;
  static constexpr float kAttackBlowTime = 0.35f;
  /// Scaled seconds of a hit reaction.
  static constexpr float kHitLength = 0.45f;

  static std::shared_ptr<const platform::AnimatorController> Player();
  static std::shared_ptr<const platform::AnimatorController> Enemy();
};

}  // namespace NALVEX::Gumbrawl
