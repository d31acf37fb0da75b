#pragma once
#include <cstdint>

#include <glm/vec2.hpp>

#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/Rect2D.h"

namespace platform {

class UiRect;

/// A viewport onto a larger content rectangle that drags move. `content` must be a direct
/// child of the viewport (the view's own rectangle unless `viewport` is set); the viewport
/// clips pointers to its area. Movement is clamped: content smaller than the viewport sits
/// at its start (left, top), larger content never leaves a gap. No inertia. Normalized
/// positions: horizontal 0 = left edge shown .. 1 = right edge; vertical 0 = bottom .. 1 = top.
class ScrollView : public Component, public PointerHandler {
 public:
  Ref<UiRect> content;
  /// Empty: the rectangle of this object.
  Ref<UiRect> viewport;
  bool horizontal = true;
  bool vertical = true;
  /// Called with (horizontal, vertical) normalized positions when the content moves.
  Event<glm::vec2> onValueChanged;

  /// 0 = the content's left edge at the viewport's, 1 = its right edge at the viewport's.
  float HorizontalNormalizedPosition();
  /// Scrolls to `value`, clamped to [0, 1]; notifies if the content moved.
  void SetHorizontalNormalizedPosition(float value);
  /// 0 = the content's bottom edge at the viewport's, 1 = its top edge at the viewport's.
  float VerticalNormalizedPosition();
  /// Scrolls to `value`, clamped to [0, 1]; notifies if the content moved.
  void SetVerticalNormalizedPosition(float value);
  /// Pulls the content back inside the clamped range (the layout pass calls it).
  void ClampContent();

  /// PointerHandler: drags move the content by the pointer's movement.
  std::uint8_t HandledPointerEvents() const override { return kBeginDrag | kDrag | kEndDrag; }
  void OnDrag(const PointerEventData& e) override;
  /// The mouse wheel over the view: each notch moves the content kWheelStep layout units.
  /// A view that only scrolls sideways takes the ordinary wheel sideways (down = on).
  void Scroll(glm::vec2 notches);
  static constexpr float kWheelStep = 80.f;

 protected:
  void OnEnable() override;

 private:
  UiRect* Viewport() const;
  /// The content's rectangle in the viewport's layout units.
  Rect2D ContentBounds() const;
  void MoveContent(glm::vec2 delta);
  void Notify(glm::vec2 before);
};

}  // namespace platform
