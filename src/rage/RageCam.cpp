#include "rage/RageCam.h"

#include <algorithm>

#include "combat/PlayerController.h"
#include "match/GameController.h"
#include "platform/scene/Transform.h"
#include "platform/time/Clock.h"

namespace NALVEX::Gumbrawl {

void RageCam::OnLateUpdate() {
  if (!isOn) return;
  platform::Transform& camera = GetTransform();
  // The turn comes first, so the camera looks from where it stood at the start of the step.
  const GameController* match = GameController::instance.Get();
  if (match && match->player)
    camera.LookAt(match->player->GetTransform().Position() + lookAtOffset, glm::vec3(0.f, 1.f, 0.f));
  // Scaled time, so slow motion slows the glide as well.
  const float t = std::clamp(platform::Time::deltaTime() * positionDamping, 0.f, 1.f);
  const glm::vec3 position = camera.Position();
  camera.SetPosition(position + (targetPos - position) * t);
}

}  // namespace NALVEX::Gumbrawl
