/*
 * Keeps one number within a range and shows it through the anchors of the fill and handle. Setters
 * and pointer input end in Set(), which clamps, stores, updates the visuals and only then
 * notifies, so a listener sees the finished state.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include <glm/matrix.hpp>
#include <glm/vec4.hpp>

#include "platform/scene/SceneObject.h"
#include "platform/ui/OpacityGroup.h"
#include "platform/ui/UiRect.h"

namespace platform {

void Slider::SetMinValue(float v) {
  minValue = v;
  Set(value, true);
}

void Slider::SetMaxValue(float v) {
  maxValue = v;
  Set(value, true);
}

void Slider::SetWholeNumbers(bool v) {
  wholeNumbers = v;
  Set(value, true);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::Clamped(float v) const {
  // Sorting the ends gives std::clamp a valid order when minValue exceeds maxValue.
  const float lo = std::min(minValue, maxValue);
  const float hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

float Slider::NormalizedValue() const {
  const float range = maxValue - minValue;
  return range == 0.f ? 0.f : (value - minValue) / range;
}

void Slider::SetNormalizedValue(float fraction) {
  SetValue(minValue + (maxValue - minValue) * std::clamp(fraction, 0.f, 1.f));
}

void Slider::Set(float v, bool notify) {
  const float next = Clamped(v);
  const bool changed = next != value;
  value = next;
  // Runs even when the value stays the same, since a new range moves the fraction: value 1 is at
  // 1.0 of 0 to 1 but at 0.25 of 0 to 4.
  UpdateVisuals();
  if (changed && notify) onValueChanged.Invoke(value);
}

void Slider::UpdateVisuals() {
  const float n = NormalizedValue();
  if (UiRect* fill = fillRect.Get()) {
    fill->SetAnchors({0.f, 0.f}, {n, 1.f});
  }
  if (UiRect* handle = handleRect.Get()) {
    handle->SetAnchors({n, 0.f}, {n, 1.f});
  }
}

void Slider::SetFromPointer(const PointerEventData& e) {
  if (!interactable || !OpacityGroup::InteractableAt(Object())) return;
  // The track is the fill's parent when there is one, else the slider itself.
  UiRect* track = fillRect ? fillRect->ParentRect() : nullptr;
  if (!track) track = Object().GetComponent<UiRect>();
  if (!track) return;
  const std::optional<glm::mat4> m = track->ScreenMatrix();
  if (!m) return;
  // Here w = 1 includes the translation, as this is a point; on a track from -50 to 150, local x 0
  // gives the fraction 0.25.
  const glm::vec4 local = glm::inverse(*m) * glm::vec4(e.position, 0.f, 1.f);
  const Rect2D r = track->LocalRect();
  if (r.Width() <= 0.f) return;
  SetNormalizedValue((local.x - r.min.x) / r.Width());
}

}  // namespace platform
