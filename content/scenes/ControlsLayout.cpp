#include "scenes/ControlsLayout.h"

#include <algorithm>

#include "platform/scene/Scene.h"
#include "platform/ui/OpacityGroup.h"
#include "platform/ui/UiRect.h"
#include "scenes/EdgeMarkers.h"

namespace NALVEX::Gumbrawl {

namespace {

// Puts `object` in the bottom corner on `right`'s side with its centre `offset` in from both edges.
void PlaceInCorner(platform::SceneObject& object, bool right, float offset, float size) {
  platform::UiRect& rect = platform::UiRect::Ensure(object);
  const glm::vec2 corner{right ? 1.f : 0.f, 0.f};
  rect.SetAnchors(corner, corner);
  rect.SetAnchoredPosition({right ? -offset : offset, offset});
  rect.SetSizeDelta({size, size});
}

void Fade(platform::SceneObject& object, float alpha) {
  auto* group = object.GetComponent<platform::OpacityGroup>();
  // A fully opaque control needs no group: the built screen has none.
  if (!group && alpha >= 1.f) return;
  if (!group) group = &object.AddComponent<platform::OpacityGroup>();
  group->SetAlpha(alpha);
}

}  // namespace

bool ControlsLayout::ApplyControlsLayout(platform::Scene& scene, Options options) {
  platform::SceneObject* stickObject = scene.FindIncludingInactive("Canvas/Controls/Joystick");
  platform::SceneObject* handle = scene.FindIncludingInactive("Canvas/Controls/Joystick/Handle");
  platform::SceneObject* attackObject = scene.FindIncludingInactive("Canvas/Controls/AttackButton");
  platform::SceneObject* edge = scene.FindIncludingInactive("Canvas/Controls/EdgeMarkers");
  if (!stickObject || !attackObject) return false;
  options.sizePercent = std::clamp(options.sizePercent, kMinSize, kMaxSize);
  options.opacityPercent = std::clamp(options.opacityPercent, kMinOpacity, kMaxOpacity);
  const float scale = static_cast<float>(options.sizePercent) / 100.f;
  const float alpha = static_cast<float>(options.opacityPercent) / 100.f;
  const bool stickRight = options.leftHanded;
  const float stick = kStickSize * scale, attack = kAttackSize * scale;
  // The narrowest screen the interface is laid out for (a portrait one, ScreenFit's 760 units)
  // still holds both controls side by side with a gap: past that, the margins give way first.
  constexpr float kNarrowest = 760.f, kGap = 20.f;
  const float room = std::max(0.f, kNarrowest - kGap - stick - attack);
  const float margins = std::min(1.f, room / (kStickMargin + kAttackMargin));
  const float stickMargin = kStickMargin * margins, attackMargin = kAttackMargin * margins;
  PlaceInCorner(*stickObject, stickRight, stickMargin + stick * 0.5f, stick);
  Fade(*stickObject, alpha);
  if (handle) platform::UiRect::Ensure(*handle).SetSizeDelta(glm::vec2(kHandleSize * scale));
  PlaceInCorner(*attackObject, !stickRight, attackMargin + attack * 0.5f, attack);
  Fade(*attackObject, alpha);
  // Markers slide along the bottom edge clear of the larger control's corner, as they did of
  // the built stick's (300 units square).
  if (EdgeMarkers* m = edge ? edge->GetComponent<EdgeMarkers>() : nullptr) {
    const float corner = std::max(stickMargin + stick, attackMargin + attack) + 20.f;
    m->bottomCorner = glm::vec2(corner);
  }
  return true;
}

}  // namespace NALVEX::Gumbrawl
