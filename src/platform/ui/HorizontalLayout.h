#pragma once
#include <vector>

#include <glm/vec2.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/ui/Rect2D.h"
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

 protected:
  void OnEnable() override;

 private:
  void CollectChildren() const;
  float RowWidth() const;  // of `children`
  mutable std::vector<UiRect*> children;  // filled and emptied within one call

  // What the last Arrange left: while all of it holds, arranging again would set every value
  // to what it is, so it is skipped (the layout pass arranges every frame).
  struct ChildState {
    const Transform* transform = nullptr;
    HandleId rect;  // empty: no rectangle
    bool activeSelf = false, ignoreLayout = false, settled = false;
    glm::vec2 anchorMin{0.f}, anchorMax{0.f}, pivot{0.f}, sizeDelta{0.f}, anchoredPosition{0.f};
  };
  struct Arranged {
    bool valid = false;
    Padding padding;
    float spacing = 0.f;
    Alignment childAlignment = Alignment::UpperLeft;
    bool childControlHeight = false, fitWidthToChildren = false, ownSettled = false;
    glm::vec2 ownSizeDelta{0.f};
    Rect2D ownRect;
    std::vector<ChildState> children;
  };
  static ChildState StateOf(const Transform& child);
  bool StillArranged(const UiRect& own) const;
  void RememberArranged(const UiRect& own);
  Arranged arranged;
};

}  // namespace platform
