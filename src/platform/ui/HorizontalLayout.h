#pragma once
#include <vector>

#include "platform/scene/Component.h"
#include "platform/ui/Alignment.h"

namespace platform {

class UiRect;

/// Space kept free inside a layout's rectangle, in layout units.
struct Padding {
  float left = 0.f, right = 0.f, top = 0.f, bottom = 0.f;
};

/// Lays the active children (with a UiRect, not ignoreLayout) of its object out in a row,
/// in sibling order, left to right: each child keeps its own size (its height stretched to
/// the inner height with childControlHeight), `spacing` between neighbours, the row and
/// each child placed in the free space by `childAlignment`. Children get top-left point
/// anchors. Runs in every layout pass of the UiSystem, or on Arrange().
class HorizontalLayout : public Component {
 public:
  Padding padding;
  float spacing = 0.f;
  Alignment childAlignment = Alignment::UpperLeft;
  /// Stretch every child's height to the inner height.
  bool childControlHeight = false;
  /// Make this rectangle exactly as wide as the row (a scroll view's content).
  bool fitWidthToChildren = false;

  /// Places the children now.
  void Arrange();
  /// Width of the row with padding, in layout units.
  float PreferredWidth() const;

 private:
  void CollectChildren() const;
  float RowWidth() const;  // of `children`
  mutable std::vector<UiRect*> children;  // filled and emptied within one call
};

}  // namespace platform
