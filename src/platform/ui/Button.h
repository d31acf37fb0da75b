#pragma once
#include <cstdint>

#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Color.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"

namespace platform {

/// A clickable control. onClick fires on a complete pointer click (press and release on
/// the button) or on Click(), and only while the button is interactable. The target
/// graphic (the Image on the same object unless set) is tinted by the button's state.
class Button : public Component, public PointerHandler {
 public:
  /// Listeners called, in order, by each click.
  Event<> onClick;
  /// False: the button shows its disabled tint and ignores clicks.
  bool interactable = true;
  /// The graphic tinted by the state; empty: the first Graphic on this object.
  Ref<Graphic> targetGraphic;
  Color normalColor{1.f, 1.f, 1.f, 1.f};
  Color pressedColor = ColorFromBytes(200, 200, 200);
  Color disabledColor = ColorFromBytes(200, 200, 200, 128);

  /// Does what a complete pointer click does: fires onClick if IsInteractable().
  /// Returns whether it fired.
  bool Click();
  /// interactable, active and enabled, and no opacity group above forbids it.
  bool IsInteractable() const;
  /// A pointer is holding the button down.
  bool IsPressed() const { return pressCount > 0; }
  /// The tint the state gives the target graphic now.
  Color StateColor() const;

  /// PointerHandler: presses show the pressed tint, a complete click calls Click().
  std::uint8_t HandledPointerEvents() const override {
    return kPointerDown | kPointerUp | kPointerClick;
  }
  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnPointerClick(const PointerEventData& e) override;

 protected:
  void OnEnable() override { ApplyTint(); }
  void OnDisable() override;
  void OnUpdate() override { ApplyTint(); }

 private:
  void ApplyTint();
  int pressCount = 0;
};

}  // namespace platform
