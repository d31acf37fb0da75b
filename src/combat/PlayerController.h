#pragma once
#include "combat/BaseController.h"
#include "platform/audio/AudioSource.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/physics/CharacterCapsule.h"
#include "platform/scene/Ref.h"

namespace NALVEX::Gumbrawl {

/// The player's fighter, as far as the match controller and the rage meter drive it: the win
/// pose, the revival for the next wave, the end of rage, and its movement capsule. The fighter
/// does not move itself; the on-screen joystick moves and turns it.
class PlayerController : public BaseController {
 public:
  /// The aura shown around the fighter in rage (its child effects follow it); scene value.
  platform::Ref<platform::ParticleSystem> rageAura;
  /// The sound of rage; whether it plays is also what makes a blow count double. Scene value.
  platform::Ref<platform::AudioSource> rageAudio;

  PlayerController() = default;

  /// Stops the aura and its child effects from emitting (live particles finish) and the rage sound.
  void StopRage();
  /// The win pose: `Move` and `IsFighting` off, `Win` on.
  void Win();
  /// Revives the fighter for the next wave: not dead, `Dead` and `Win` off. Leaves rage alone.
  void Idle();

  /// The movement capsule on the fighter's object (switched off around a teleport); nullptr if none.
  platform::CharacterCapsule* MovementCapsule() const;
};

}  // namespace NALVEX::Gumbrawl
