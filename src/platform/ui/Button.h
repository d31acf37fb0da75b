#pragma once
#include "platform/core/Event.h"
#include "platform/scene/Component.h"

namespace platform {

/// A clickable control. onClick fires on a complete pointer click (press and release on
/// the button) or on Click(), and only while the button is interactable.
class Button : public Component {
 public:
  /// Listeners called, in order, by each click.
  Event<> onClick;
  /// False: the button shows its disabled tint and ignores clicks.
  bool interactable = true;

  /// Does what a complete pointer click does: fires onClick if IsInteractable().
  /// Returns whether it fired.
  bool Click();
  /// interactable, active and enabled.
  bool IsInteractable() const;
};

}  // namespace platform
