#pragma once
#include <string>

#include <glm/vec3.hpp>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace NALVEX::Gumbrawl {

/// The part both fighters share: their animation state machine, their own sound player for
/// blows (a "PunchAudio" child made on the first frame), the dead flag, and the operations
/// that animation events and the other fighter call on either kind alike.
///
/// Animation events reach it by name: "Attack" (with the clip's text) and
/// "PlayRandomAnimation".
class BaseController : public platform::Component {
 public:
  /// True once the fighter has died; only the player's Idle sets it back.
  bool isDead = false;

  /// The moment of a blow in an attack clip; the base only logs "ATTACK".
  virtual void Attack(std::string attackString);
  /// Chains the next move; the base only logs "RANDOM ANIMATION PLAYED".
  virtual void PlayRandomAnimation();

 protected:
  BaseController();
  BaseController(const BaseController& other) = default;

  /// Binds `anim` to the animation state machine on the fighter's object.
  void OnCreate() override;
  /// The first-frame hook: makes the attack sound player.
  void OnStart() override;
  /// Logs "DEAD" and marks the fighter dead; a second call logs again and changes nothing.
  virtual void Dead();

  /// Turns the fighter a step towards `targetPosition` (world units) about the vertical: an
  /// exponential approach at rate 5 per scaled second. `lookRotation` receives the flattened
  /// direction; a target straight above or below leaves the rotation as it is.
  void FaceTowards(glm::vec3 targetPosition, glm::vec3& lookRotation);

  /// The fighter's own state machine; empty if its object has none.
  platform::Ref<platform::Animator> anim;
  /// The "PunchAudio" child's sound player, from the first frame on.
  platform::Ref<platform::AudioSource> attackAudio;
};

}  // namespace NALVEX::Gumbrawl
