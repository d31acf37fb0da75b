#pragma once
#include <cstdint>

#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/ui/PointerHandler.h"

namespace platform {

/// Pointer events as listener lists, for controls bound in the scene (the attack control
/// holds while pressed: onPointerDown sets, onPointerUp clears). It takes only the kinds
/// that have listeners, so a trigger with press listeners lets drags through to a scroll
/// view behind it.
class PointerTrigger : public Component, public PointerHandler {
 public:
  Event<const PointerEventData&> onPointerDown, onPointerUp, onPointerClick;
  Event<const PointerEventData&> onBeginDrag, onDrag, onEndDrag;

  /// Pointers are holding it down (presses received minus releases).
  bool IsPressed() const { return pressCount > 0; }

  /// PointerHandler: each event invokes its listener list.
  std::uint8_t HandledPointerEvents() const override;
  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnPointerClick(const PointerEventData& e) override { onPointerClick.Invoke(e); }
  void OnBeginDrag(const PointerEventData& e) override { onBeginDrag.Invoke(e); }
  void OnDrag(const PointerEventData& e) override { onDrag.Invoke(e); }
  void OnEndDrag(const PointerEventData& e) override { onEndDrag.Invoke(e); }

 protected:
  void OnDisable() override { pressCount = 0; }

 private:
  int pressCount = 0;
};

}  // namespace platform
