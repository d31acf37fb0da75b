#include "combat/BaseController.h"

#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace NALVEX::Gumbrawl {

BaseController::BaseController() {
  RegisterCall("Attack", &BaseController::Attack);
  RegisterCall("PlayRandomAnimation", &BaseController::PlayRandomAnimation);
}

void BaseController::OnCreate() { anim = Object().GetComponent<platform::Animator>(); }

void BaseController::OnStart() {
  // A copy of a fighter that had already started brings its own player along (remapped into
  // the copy); a second one would break "one PunchAudio per fighter".
  if (attackAudio) return;
  // Made under the fighter rather than re-parented, so it sits at the fighter's position.
  platform::SceneObject& punchAudio = GetScene().CreateObject("PunchAudio", &GetTransform());
  auto& player = punchAudio.AddComponent<platform::AudioSource>();
  player.playOnAwake = false;
  player.priority = 0;
  attackAudio = player;
}

void BaseController::Attack(std::string attackString) {
  (void)attackString;
  platform::Log::Write("ATTACK");
}

void BaseController::PlayRandomAnimation() { platform::Log::Write("RANDOM ANIMATION PLAYED"); }

void BaseController::Dead() {
  platform::Log::Write("DEAD");
  if (!isDead) isDead = true;
}

}  // namespace NALVEX::Gumbrawl
