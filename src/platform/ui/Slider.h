#pragma once
#include <cstdint>

#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/PointerHandler.h"

namespace platform {

class UiRect;

/// A bar from left (minimum) to right (maximum). The value is always clamped to the range
/// (an increase past the maximum lands exactly on it) and rounded when wholeNumbers is on.
/// The fill rectangle stretches from the left of its parent to the value; the handle sits
/// at the value. Pointers set the value when interactable.
class Slider : public Component, public PointerHandler {
 public:
  /// Called with the new value when it changes (not by SetValueWithoutNotify).
  Event<float> onValueChanged;
  /// Stretched from its parent's left edge to the value (anchors x 0..normalized value).
  Ref<UiRect> fillRect;
  /// Placed at the value (anchors x = normalized value).
  Ref<UiRect> handleRect;
  /// Pointers can drag the value.
  bool interactable = true;

  /// The range and whether values are rounded to whole numbers.
  float MinValue() const { return minValue; }
  float MaxValue() const { return maxValue; }
  bool WholeNumbers() const { return wholeNumbers; }
  /// Changing the range or the rounding re-clamps the value (and notifies if it moved).
  void SetMinValue(float value);
  void SetMaxValue(float value);
  void SetWholeNumbers(bool value);

  /// The current value, always inside the range.
  float Value() const { return value; }
  /// Clamps (and rounds) `v`, stores it, updates the visuals, notifies on a change.
  void SetValue(float v);
  /// As SetValue, without calling onValueChanged.
  void SetValueWithoutNotify(float v);
  /// The value as a fraction of the range (0 if the range is empty).
  float NormalizedValue() const;
  /// Sets the value at `fraction` (clamped to [0, 1]) of the range.
  void SetNormalizedValue(float fraction);

  /// PointerHandler: a press or a drag sets the value where the pointer is along the track.
  std::uint8_t HandledPointerEvents() const override {
    return kPointerDown | kBeginDrag | kDrag;
  }
  float DragThreshold() const override { return 0.f; }
  void OnPointerDown(const PointerEventData& e) override { SetFromPointer(e); }
  void OnDrag(const PointerEventData& e) override { SetFromPointer(e); }

 protected:
  void OnEnable() override { UpdateVisuals(); }

 private:
  float Clamped(float v) const;
  void Set(float v, bool notify);
  void SetFromPointer(const PointerEventData& e);
  void UpdateVisuals();

  float minValue = 0.f;
  float maxValue = 1.f;
  bool wholeNumbers = false;
  float value = 0.f;
};

}  // namespace platform
