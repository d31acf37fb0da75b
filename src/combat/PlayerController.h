#pragma once
#include <array>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "combat/BaseController.h"
#include "combat/FieldOfView.h"
#include "platform/audio/AudioSource.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/physics/CharacterCapsule.h"
#include "platform/scene/Ref.h"

namespace NALVEX::Gumbrawl {

/// The player's fighter. Each frame it turns the input reader's values into animation
/// parameters, turns towards the target finder's `target` and, while the attack control is
/// held, starts a combo of random moves (each further move is chained by the move clips calling
/// `PlayRandomAnimation`). Its blows land on the target's `EnemyController` and feed the rage
/// meter; an enemy's blow kills it only when it catches it attacking outside "Idle". The
/// fighter does not move itself; the on-screen joystick moves and turns it.
///
/// Animation events reach it by name: "Attack", "PlayRandomAnimation", "PunchFx" (the effect's
/// index) and "SetCurrentMove" (a move number).
class PlayerController : public BaseController {
 public:
  /// The kind of a move; every next move of a combo is of one of the other two kinds.
  enum class Moves { NONE = 0, LEFT_PUNCH = 1, RIGHT_PUNCH = 2, KICK = 3 };

  /// The number of the last move chosen, 0..9 (also its `StateID` and the enemy's `hitID`).
  int moveNumber = 0;
  /// The kind of the current move; NONE whenever the attack control is released.
  Moves currentMove = Moves::NONE;
  /// The fighter's target finder. Scene value.
  platform::Ref<FieldOfView> FOV;
  /// The moves that may follow each kind of move; fixed, not scene values.
  const std::array<int, 7> possibleMovesAfterLeftPunch{0, 1, 5, 6, 7, 8, 9};
  const std::array<int, 6> possibleMovesAfterRightPunch{2, 3, 4, 7, 8, 9};
  const std::array<int, 7> possibleMovesAfterKick{0, 1, 2, 3, 4, 5, 6};
  /// The last flattened direction towards the target, world units (not normalised).
  glm::vec3 lookRotation{0.f};
  /// The aura shown around the fighter in rage (its child effects follow it). Scene value.
  platform::Ref<platform::ParticleSystem> rageAura;
  /// The sound of rage; while it plays, blows count double. Scene value.
  platform::Ref<platform::AudioSource> rageAudio;
  /// The punch effects the move clips play by index. Scene value.
  std::vector<platform::Ref<platform::ParticleSystem>> punchFx;

  /// The kind of each move number 0..9.
  static constexpr std::array<Moves, 10> kMoveKinds{
      Moves::RIGHT_PUNCH, Moves::RIGHT_PUNCH, Moves::LEFT_PUNCH, Moves::LEFT_PUNCH, Moves::LEFT_PUNCH,
      Moves::RIGHT_PUNCH, Moves::RIGHT_PUNCH, Moves::KICK,       Moves::KICK,       Moves::KICK};

  PlayerController();
  PlayerController(const PlayerController& other) = default;

  /// Ends rage (StopRage).
  void Reset();
  /// The moment of a blow: the target's TakeHit(moveNumber, 2 in rage else 1), then one rage
  /// point; an attack sound in every case. `attackString` is ignored.
  void Attack(std::string attackString) override;
  /// Plays the rage aura (with its child effects) and the rage sound.
  void StartRage();
  /// Stops the aura and its child effects from emitting (live particles finish) and the rage sound.
  void StopRage();
  /// Plays punch effect `fxIndex`; an index outside `punchFx` is logged and ignored.
  void PunchFx(int fxIndex);
  /// The win pose: `Move` and `IsFighting` off, `Win` on.
  void Win();
  /// Revives the fighter for the next wave: not dead, `Dead` and `Win` off. Leaves rage alone.
  void Idle();
  /// Chooses the next move of the combo and sets `StateID` and `currentMove` from it.
  void PlayRandomAnimation() override;
  /// An enemy's blow: kills the fighter only if it is alive, not in "Idle" and attacking.
  void TakeHit();

  /// The movement capsule on the fighter's object (switched off around a teleport); nullptr if none.
  platform::CharacterCapsule* MovementCapsule() const;

 protected:
  void OnUpdate() override;
  /// Falls: marked dead, `Move` and `IsFighting` off, `Dead` on, then the match is lost.
  void Dead() override;

 private:
  void FaceTarget();
  /// Sets `currentMove` from a move number 0..9; any other number changes nothing.
  void SetCurrentMove(int stateID);
  int GetNextMoveNumber();
  void PlayAttackSound();
};

}  // namespace NALVEX::Gumbrawl
