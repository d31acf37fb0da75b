#include "combat/BaseController.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Clock.h"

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
  platform::Log::Info("ATTACK");
}

void BaseController::PlayRandomAnimation() { platform::Log::Info("RANDOM ANIMATION PLAYED"); }

void BaseController::Dead() {
  platform::Log::Info("DEAD");
  if (!isDead) isDead = true;
}

void BaseController::FaceTowards(glm::vec3 targetPosition, glm::vec3& lookRotation) {
  constexpr float kTurnRate = 5.f;
  platform::Transform& self = GetTransform();
  const glm::vec3 offset = targetPosition - self.Position();
  if (glm::dot(offset, offset) <= 0.f) return;
  const glm::vec3 direction = glm::normalize(offset);
  lookRotation = glm::vec3(direction.x, 0.f, direction.z);
  // Nothing to face across the ground; a look rotation along zero would be undefined.
  if (glm::dot(lookRotation, lookRotation) < 1e-12f) return;
  const glm::quat facing = glm::quatLookAtLH(glm::normalize(lookRotation), glm::vec3(0.f, 1.f, 0.f));
  // A long frame reaches the facing and stops there rather than swinging past it.
  const float t = std::clamp(kTurnRate * platform::Time::deltaTime(), 0.f, 1.f);
  self.SetRotation(glm::slerp(self.Rotation(), facing, t));
}

}  // namespace NALVEX::Gumbrawl
