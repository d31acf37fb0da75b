#include "scenes/EdgeMarkers.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "combat/EnemyController.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiRect.h"
#include "scenes/OffScreenTarget.h"
#include "platform/ui/PortraitPlacement.h"

namespace NALVEX::Gumbrawl {

namespace {

// The enemy's chest: what the marker points at.
constexpr float kAimHeight = 0.7f;

}  // namespace

bool EdgeMarkers::Place(glm::vec2 viewport, bool behind, glm::vec2 size, glm::vec2& at, float& angleDegrees) const {
  glm::vec2 d = (viewport - glm::vec2(0.5f)) * size;
  const float band = platform::PortraitPlacement::IsPortrait(size) ? portraitTopBand : topBand;
  // Far enemies walk behind the top read-outs: there they count as out of view.
  const bool inView =
      !behind && viewport.x >= 0.f && viewport.x <= 1.f && viewport.y >= 0.f && d.y <= size.y * 0.5f - band;
  if (inView) return false;
  // Behind the camera the projection mirrors: the enemy is on the other side, and below.
  if (behind) d = -d;
  if (behind && d.y > 0.f) d.y = -d.y;
  if (glm::length(d) < 1e-4f) d = {0.f, -1.f};
  const glm::vec2 half = size * 0.5f;
  const float left = -half.x + inset, right = half.x - inset;
  const float bottom = -half.y + inset, top = half.y - band;
  // Out along the direction until the first edge of the ring.
  float t = 1e9f;
  if (d.x > 0.f) t = std::min(t, right / d.x);
  if (d.x < 0.f) t = std::min(t, left / d.x);
  if (d.y > 0.f) t = std::min(t, top / d.y);
  if (d.y < 0.f) t = std::min(t, bottom / d.y);
  at = d * std::max(t, 0.f);
  // Low on the screen the corners belong to the controls: slide along the bottom edge instead.
  if (at.y < -half.y + bottomCorner.y) {
    const float span = std::max(half.x - bottomCorner.x, 0.f);
    if (std::abs(at.x) > span) {
      at.x = std::clamp(at.x, -span, span);
      at.y = bottom;
    }
  }
  angleDegrees = glm::degrees(std::atan2(d.y, d.x));
  return true;
}

void EdgeMarkers::OnLateUpdate() {
  platform::UiRect* own = Object().GetComponent<platform::UiRect>();
  const platform::Camera* lens = camera.Get();
  std::size_t used = 0;
  if (own && lens) {
    const glm::vec2 size = own->Size();
    const float aspect = size.y > 0.f ? size.x / size.y : 1.f;
    for (const platform::Ref<OffScreenTarget>& target : OffScreenTarget::Active()) {
      if (used >= markers.size()) break;
      const OffScreenTarget* t = target.Get();
      const auto* enemy = t ? t->Object().GetComponent<EnemyController>() : nullptr;
      if (!enemy || enemy->isDead) continue;
      const glm::vec3 aim = t->GetTransform().Position() + glm::vec3(0.f, kAimHeight, 0.f);
      const glm::vec3 v = lens->WorldToViewportPoint(aim, aspect);
      glm::vec2 at{0.f};
      float angle = 0.f;
      if (!Place({v.x, v.y}, v.z <= 0.f, size, at, angle)) continue;
      platform::SceneObject* marker = markers[used++].Get();
      if (!marker) continue;
      marker->SetActive(true);
      platform::UiRect::Ensure(*marker).SetAnchoredPosition(at);
      marker->GetTransform().SetLocalEulerAngles({0.f, 0.f, angle});
    }
  }
  for (std::size_t i = used; i < markers.size(); ++i)
    if (platform::SceneObject* m = markers[i].Get(); m && m->ActiveSelf()) m->SetActive(false);
}

}  // namespace NALVEX::Gumbrawl
