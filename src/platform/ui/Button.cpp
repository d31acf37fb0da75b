#include "platform/ui/Button.h"

namespace platform {

bool Button::Click() {
  if (!IsInteractable()) return false;
  onClick.Invoke();
  return true;
}

bool Button::IsInteractable() const { return interactable && IsActiveAndEnabled(); }

}  // namespace platform
