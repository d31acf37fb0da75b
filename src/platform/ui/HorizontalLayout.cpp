/*
 * Lays the child rectangles of an object out in a row, and skips the work while nothing that the
 * placement depends on has changed. Arrange first compares the current state with the snapshot in
 * `arranged`. On a difference it gathers the children, sizes the row, places each child and takes
 * a new snapshot. The `children` list is scratch space shared by the measuring and placing steps,
 * so it must be filled before RowWidth is called and is emptied afterwards.
 */
#include "platform/ui/HorizontalLayout.h"

#include <bit>
#include <cstdint>
#include <vector>

#include "platform/scene/SceneObject.h"
#include "platform/ui/UiRect.h"

namespace platform {

namespace {

// Bit for bit, as the rectangles' own setters compare.
bool Same(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }
// Comparing bits makes an unchanged NaN count as equal, while 0 and -0 count as different.
bool Same(glm::vec2 a, glm::vec2 b) { return Same(a.x, b.x) && Same(a.y, b.y); }
bool Same(const Rect2D& a, const Rect2D& b) { return Same(a.min, b.min) && Same(a.max, b.max); }
bool Same(const Padding& a, const Padding& b) {
  return Same(a.left, b.left) && Same(a.right, b.right) && Same(a.top, b.top) && Same(a.bottom, b.bottom);
}

}  // namespace

void HorizontalLayout::OnEnable() {
  // Arranged in every layout pass from now on, wherever it stands.
  GetTransform().MarkLayoutStale();
}

void HorizontalLayout::CollectChildren() const {
  children.clear();
  for (Transform* child : Object().GetTransform().Children()) {
    if (!child->Object().ActiveSelf()) continue;
    UiRect* r = child->Object().GetComponent<UiRect>();
    if (r && !r->ignoreLayout) children.push_back(r);
  }
}

float HorizontalLayout::PreferredWidth() const {
  CollectChildren();
  const float width = RowWidth();
  children.clear();
  return width;
}

float HorizontalLayout::RowWidth() const {
  float width = padding.left + padding.right;
  for (const UiRect* c : children) width += c->Size().x;
  // The guard matters because size() is unsigned: with no children, size() - 1 would wrap to a
  // huge number. Three children 50 wide with spacing 5 and padding 10 on both sides give 20 + 150
  // + 10 = 180.
  if (!children.empty()) width += spacing * static_cast<float>(children.size() - 1);
  return width;
}

HorizontalLayout::ChildState HorizontalLayout::StateOf(const Transform& child) {
  ChildState state;
  state.transform = &child;
  state.activeSelf = child.Object().ActiveSelf();
  if (const UiRect* r = child.Object().GetComponent<UiRect>()) {
    state.rect = r->Id();
    state.ignoreLayout = r->ignoreLayout;
    state.settled = r->Settled();
    state.anchorMin = r->AnchorMin();
    state.anchorMax = r->AnchorMax();
    state.pivot = r->Pivot();
    state.sizeDelta = r->SizeDelta();
    state.anchoredPosition = r->AnchoredPositionAsSet();
  }
  return state;
}

bool HorizontalLayout::StillArranged(const UiRect& own) const {
  const Arranged& a = arranged;
  if (!a.valid || !a.ownSettled || !own.Settled() || !Same(a.padding, padding) || !Same(a.spacing, spacing) ||
      a.childAlignment != childAlignment || a.childControlHeight != childControlHeight ||
      a.fitWidthToChildren != fitWidthToChildren || !Same(a.ownSizeDelta, own.SizeDelta()) ||
      !Same(a.ownRect, own.LocalRect()))
    return false;
  const auto& now = Object().GetTransform().Children();
  if (now.size() != a.children.size()) return false;
  for (std::size_t i = 0; i < now.size(); ++i) {
    const ChildState& was = a.children[i];
    const Transform& child = *now[i];
    // The stored transform is only compared, never followed, so it may outlive its child.
    // Comparing by index also catches reordered siblings.
    if (was.transform != &child || was.activeSelf != child.Object().ActiveSelf()) return false;
    // The rectangle by its id: one removed or replaced since reads as a change.
    const auto* r = static_cast<const UiRect*>(HandleTable::Resolve(was.rect));
    // A child that had no rectangle still matters: gaining one could add it to the row.
    if (was.rect.IsEmpty()) {
      if (child.Object().GetComponent<UiRect>()) return false;
      continue;
    }
    if (!r || !was.settled || !r->Settled() || was.ignoreLayout != r->ignoreLayout ||
        !Same(was.anchorMin, r->AnchorMin()) || !Same(was.anchorMax, r->AnchorMax()) ||
        !Same(was.pivot, r->Pivot()) || !Same(was.sizeDelta, r->SizeDelta()) ||
        !Same(was.anchoredPosition, r->AnchoredPositionAsSet()))
      return false;
  }
  return true;
}

void HorizontalLayout::RememberArranged(const UiRect& own) {
  Arranged& a = arranged;
  a.valid = true;
  a.padding = padding;
  a.spacing = spacing;
  a.childAlignment = childAlignment;
  a.childControlHeight = childControlHeight;
  a.fitWidthToChildren = fitWidthToChildren;
  a.ownSettled = own.Settled();
  a.ownSizeDelta = own.SizeDelta();
  a.ownRect = own.LocalRect();
  a.children.clear();
  // Records inactive and ignored children too, so that switching one on later shows up as a
  // change.
  for (const Transform* child : Object().GetTransform().Children()) a.children.push_back(StateOf(*child));
}

void HorizontalLayout::Arrange() {
  UiRect* own = Object().GetComponent<UiRect>();
  if (!own) return;
  if (StillArranged(*own)) return;
  // One list of the children for the whole pass: sizing the row changes no child's place in it.
  CollectChildren();
  // Must come before the size is read below, since the free width is worked out from it.
  if (fitWidthToChildren) own->SetSize({RowWidth(), own->Size().y});
  const glm::vec2 size = own->Size();
  const glm::vec2 align = AlignmentFraction(childAlignment);
  const float innerHeight = size.y - padding.top - padding.bottom;
  const float freeWidth = size.x - RowWidth();

  // Positions are measured from the top-left corner of this rectangle, x right, y down.
  float x = padding.left + freeWidth * align.x;
  for (UiRect* child : children) {
    child->SetAnchors({0.f, 1.f}, {0.f, 1.f});
    // Set before Size() is read, so that the vertical placement uses the stretched height.
    if (childControlHeight) child->SetSizeDelta({child->SizeDelta().x, innerHeight});
    const glm::vec2 c = child->Size();
    const float y = padding.top + (innerHeight - c.y) * align.y;
    const glm::vec2 pivot = child->Pivot();
    // Turns the top-left corner into the pivot's position, with y flipped to point up. A 40 by 20
    // child with a centred pivot at x 10, y 5 gets (30, -15).
    child->SetAnchoredPosition({x + pivot.x * c.x, -(y + (1.f - pivot.y) * c.y)});
    x += c.x + spacing;
  }
  children.clear();  // no pointers kept past the pass; the capacity stays
  RememberArranged(*own);
}

}  // namespace platform
