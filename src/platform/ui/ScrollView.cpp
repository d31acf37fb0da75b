/*
 * Scrolls by changing the content's anchored position, in the viewport's layout units. Drags,
 * wheel notches and the normalized setters all become a delta for MoveContent, which shifts the
 * content, clamps it and raises onValueChanged if the normalized position differs. ClampContent
 * run by itself corrects the position without an event.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>

#include <glm/common.hpp>
#include <glm/matrix.hpp>
#include <glm/vec4.hpp>

#include "platform/scene/SceneObject.h"
#include "platform/ui/UiRect.h"

namespace platform {

namespace {

// Where along an axis the content stands: 0 at its start, 1 at its end.
float Normalized(float viewMin, float viewSize, float contentMin, float contentSize) {
  // Content that fits has no travel and reports 0, which also avoids dividing by zero. A view from
  // 0 to 100 over 300 units of content starting at -50 gives 50 / 200 = 0.25.
  const float range = contentSize - viewSize;
  if (range <= 0.f) return 0.f;
  return (viewMin - contentMin) / range;
}

}  // namespace

UiRect* ScrollView::Viewport() const {
  if (UiRect* v = viewport.Get()) return v;
  return Object().GetComponent<UiRect>();
}

void ScrollView::OnEnable() {
  if (UiRect* v = Viewport()) v->clipsChildren = true;
  // Clamped in every layout pass from now on, wherever it stands.
  GetTransform().MarkLayoutStale();
}

// Scales the pivot-relative rectangle, then offsets it by the Transform's position: -50..50 at
// scale 2 and position 20 becomes -80..120. Rotation is ignored, and callers sync the content
// first so the position is current.
Rect2D ScrollView::ContentBounds() const {
  UiRect* c = content.Get();
  if (!c) return {};
  const Rect2D local = c->LocalRect();
  const glm::vec2 scale(c->GetTransform().LocalScale());
  const glm::vec2 at(c->GetTransform().LocalPosition());
  return {at + local.min * scale, at + local.max * scale};
}

float ScrollView::HorizontalNormalizedPosition() {
  UiRect* v = Viewport();
  if (!v || !content) return 0.f;
  content->Sync();
  const Rect2D view = v->LocalRect();
  const Rect2D c = ContentBounds();
  return Normalized(view.min.x, view.Width(), c.min.x, c.Width());
}

float ScrollView::VerticalNormalizedPosition() {
  UiRect* v = Viewport();
  if (!v || !content) return 0.f;
  content->Sync();
  const Rect2D view = v->LocalRect();
  const Rect2D c = ContentBounds();
  return Normalized(view.min.y, view.Height(), c.min.y, c.Height());
}

void ScrollView::SetHorizontalNormalizedPosition(float value) {
  UiRect* v = Viewport();
  if (!v || !content) return;
  content->Sync();
  const Rect2D view = v->LocalRect();
  const Rect2D c = ContentBounds();
  // The inverse of Normalized: 0.25 of a 200 unit range puts the content's left edge 50 units left
  // of the view's.
  const float range = std::max(0.f, c.Width() - view.Width());
  const float wantedMin = view.min.x - std::clamp(value, 0.f, 1.f) * range;
  MoveContent({wantedMin - c.min.x, 0.f});
}

void ScrollView::SetVerticalNormalizedPosition(float value) {
  UiRect* v = Viewport();
  if (!v || !content) return;
  content->Sync();
  const Rect2D view = v->LocalRect();
  const Rect2D c = ContentBounds();
  const float range = std::max(0.f, c.Height() - view.Height());
  const float wantedMin = view.min.y - std::clamp(value, 0.f, 1.f) * range;
  MoveContent({0.f, wantedMin - c.min.y});
}

void ScrollView::OnDrag(const PointerEventData& e) {
  UiRect* v = Viewport();
  if (!v || !content) return;
  const std::optional<glm::mat4> m = v->ScreenMatrix();
  if (!m) return;
  // A screen delta is a direction: w = 0 leaves the translation out.
  glm::vec2 delta(glm::inverse(*m) * glm::vec4(e.delta, 0.f, 0.f));
  if (!horizontal) delta.x = 0.f;
  if (!vertical) delta.y = 0.f;
  MoveContent(delta);
}

void ScrollView::Scroll(glm::vec2 notches) {
  glm::vec2 delta(0.f);
  // Both wheel axes add up here: notches.y of -1 moves the content 80 units left.
  if (horizontal && !vertical)
    delta.x = (notches.y - notches.x) * kWheelStep;
  else {
    if (horizontal) delta.x = -notches.x * kWheelStep;
    if (vertical) delta.y = -notches.y * kWheelStep;
  }
  MoveContent(delta);
}

void ScrollView::MoveContent(glm::vec2 delta) {
  UiRect* c = content.Get();
  if (!c) return;
  // Taken before the shift and compared after the clamp, so a push that the clamp undoes raises no
  // event.
  const glm::vec2 before{HorizontalNormalizedPosition(), VerticalNormalizedPosition()};
  c->SetAnchoredPosition(c->AnchoredPosition() + delta);
  ClampContent();
  Notify(before);
}

void ScrollView::ClampContent() {
  UiRect* v = Viewport();
  UiRect* c = content.Get();
  if (!v || !c) return;
  // The viewport can be assigned after OnEnable, so clipping is switched on here too.
  if (v->clipsChildren == false) v->clipsChildren = true;
  c->Sync();
  const Rect2D view = v->LocalRect();
  const Rect2D bounds = ContentBounds();
  glm::vec2 shift{0.f};
  if (horizontal) {
    // std::clamp needs its low bound no higher than its high one, which larger content guarantees.
    // View 0..100 and content 300 wide allow a left edge of -200..0; at 30 the shift is -30.
    if (bounds.Width() <= view.Width())
      shift.x = view.min.x - bounds.min.x;  // short content stays at the start
    else
      shift.x = std::clamp(bounds.min.x, view.max.x - bounds.Width(), view.min.x) - bounds.min.x;
  }
  if (vertical) {
    if (bounds.Height() <= view.Height())
      shift.y = view.max.y - bounds.max.y;  // the start of a vertical list is its top
    else
      shift.y = std::clamp(bounds.min.y, view.max.y - bounds.Height(), view.min.y) - bounds.min.y;
  }
  if (shift != glm::vec2(0.f)) c->SetAnchoredPosition(c->AnchoredPosition() + shift);
}

void ScrollView::Notify(glm::vec2 before) {
  const glm::vec2 now{HorizontalNormalizedPosition(), VerticalNormalizedPosition()};
  if (now != before) onValueChanged.Invoke(now);
}

}  // namespace platform
