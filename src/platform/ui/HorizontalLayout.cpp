#include "platform/ui/HorizontalLayout.h"

#include <vector>

#include "platform/scene/SceneObject.h"
#include "platform/ui/UiRect.h"

namespace platform {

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
  if (!children.empty()) width += spacing * static_cast<float>(children.size() - 1);
  return width;
}

void HorizontalLayout::Arrange() {
  UiRect* own = Object().GetComponent<UiRect>();
  if (!own) return;
  // One list of the children for the whole pass: sizing the row changes no child's place in it.
  CollectChildren();
  if (fitWidthToChildren) own->SetSize({RowWidth(), own->Size().y});
  const glm::vec2 size = own->Size();
  const glm::vec2 align = AlignmentFraction(childAlignment);
  const float innerHeight = size.y - padding.top - padding.bottom;
  const float freeWidth = size.x - RowWidth();

  // Positions are measured from the top-left corner of this rectangle, x right, y down.
  float x = padding.left + freeWidth * align.x;
  for (UiRect* child : children) {
    child->SetAnchors({0.f, 1.f}, {0.f, 1.f});
    if (childControlHeight) child->SetSizeDelta({child->SizeDelta().x, innerHeight});
    const glm::vec2 c = child->Size();
    const float y = padding.top + (innerHeight - c.y) * align.y;
    const glm::vec2 pivot = child->Pivot();
    child->SetAnchoredPosition({x + pivot.x * c.x, -(y + (1.f - pivot.y) * c.y)});
    x += c.x + spacing;
  }
  children.clear();  // no pointers kept past the pass; the capacity stays
}

}  // namespace platform
