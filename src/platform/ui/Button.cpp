#include "platform/ui/Button.h"

#include "platform/scene/SceneObject.h"
#include "platform/ui/OpacityGroup.h"

namespace platform {

bool Button::Click() {
  if (!IsInteractable()) return false;
  onClick.Invoke();
  return true;
}

bool Button::IsInteractable() const {
  return interactable && IsActiveAndEnabled() && OpacityGroup::InteractableAt(Object());
}

Color Button::StateColor() const {
  if (!IsInteractable()) return disabledColor;
  return IsPressed() ? pressedColor : normalColor;
}

void Button::OnPointerDown(const PointerEventData&) {
  if (IsInteractable()) ++pressCount;
  ApplyTint();
}

void Button::OnPointerUp(const PointerEventData&) {
  if (pressCount > 0) --pressCount;
  ApplyTint();
}

void Button::OnPointerClick(const PointerEventData&) { Click(); }

void Button::OnDisable() {
  // A button switched off mid-press hears no release; it must not come back pressed.
  pressCount = 0;
  ApplyTint();
}

void Button::ApplyTint() {
  // Runs every frame: remember the graphic found, so the lookup happens once.
  if (!targetGraphic) targetGraphic = Object().GetComponent<Graphic>();
  if (Graphic* target = targetGraphic.Get()) target->SetTint(StateColor());
}

}  // namespace platform
