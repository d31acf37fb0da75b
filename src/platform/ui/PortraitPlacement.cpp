/*
 * Swaps a UiRect between its own placement, recorded on the first Apply, and the portrait one,
 * according to the screen's shape.
 */
#include "platform/ui/PortraitPlacement.h"

#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

namespace platform {

void PortraitPlacement::OnEnable() {
  Apply();
  GetScene().Service<UiSystem>().Register(*this);
}

void PortraitPlacement::Apply() {
  UiRect* rect = Object().GetComponent<UiRect>();
  if (!rect) return;
  // Read once, before the first swap: a later read could store the portrait values as the object's
  // own, leaving nothing to swap back to.
  if (!taken) {
    landscape = {rect->AnchorMin(), rect->AnchorMax(), rect->Pivot(), rect->AnchoredPosition(), rect->SizeDelta()};
    taken = true;
  }
  const Canvas* canvas = rect->GetCanvas();
  const bool wanted = IsPortrait(canvas ? canvas->ScreenSize() : Input::ScreenSize());
  if (wanted == inPortrait) return;
  inPortrait = wanted;
  const Placement& p = wanted ? portrait : landscape;
  rect->SetAnchors(p.anchorMin, p.anchorMax);
  rect->SetPivot(p.pivot);
  rect->SetSizeDelta(p.sizeDelta);
  rect->SetAnchoredPosition(p.position);
}

}  // namespace platform
