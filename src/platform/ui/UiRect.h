#pragma once
#include <cstdint>
#include <optional>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Rect2D.h"

namespace platform {

class Canvas;

/// The layout rectangle of a user-interface object, in its parent's layout units.
///
/// Anchors are fractions of the parent rectangle (0,0 bottom-left .. 1,1 top-right); the
/// pivot is a fraction of this rectangle. Size = anchor span × parent size + sizeDelta.
/// The anchored position is the pivot's offset from the anchor point (the anchors
/// interpolated at the pivot). The object's Transform carries the result: its local
/// position is the pivot in the parent's units, its local scale scales the rectangle about
/// the pivot. A Transform moved by someone else (a tween, SetLocalPosition) is taken as a
/// new anchored position at the next Sync; a rectangle whose parent has none is placed by
/// its Transform alone.
class UiRect : public Component {
 public:
  UiRect() = default;

  glm::vec2 AnchorMin() const { return anchorMin; }
  glm::vec2 AnchorMax() const { return anchorMax; }
  /// Both anchors as fractions of the parent rectangle; keeps anchored position and sizeDelta.
  void SetAnchors(glm::vec2 min, glm::vec2 max);
  glm::vec2 Pivot() const { return pivot; }
  void SetPivot(glm::vec2 value);
  /// The pivot's offset from the anchor point, in parent layout units.
  glm::vec2 AnchoredPosition();
  void SetAnchoredPosition(glm::vec2 value);
  /// Size beyond the anchors' span, in layout units (the size itself for point anchors).
  glm::vec2 SizeDelta() const { return sizeDelta; }
  void SetSizeDelta(glm::vec2 value);
  /// Makes the rectangle `size` layout units under the current anchors and parent.
  void SetSize(glm::vec2 size);

  /// Width and height in own layout units.
  glm::vec2 Size() const;
  /// The rectangle in own layout units, relative to the pivot.
  Rect2D LocalRect() const;
  /// Own layout units to screen pixels (origin bottom-left); nullopt unless under an
  /// enabled screen-space canvas.
  std::optional<glm::mat4> ScreenMatrix();
  /// The screen-pixel box around the rectangle (after scale and rotation); nullopt unless
  /// under an enabled screen-space canvas.
  std::optional<Rect2D> ScreenRect();
  /// Whether the screen point (pixels) falls inside the rectangle itself.
  bool ContainsScreenPoint(glm::vec2 screen);

  /// The nearest canvas on this object or an ancestor, or nullptr.
  Canvas* GetCanvas() const;
  /// The rectangle of the parent object, or nullptr.
  UiRect* ParentRect() const;

  /// Places the Transform from the layout values (ancestors first).
  void Sync();
  /// Sync() of this rectangle alone, its parent's rectangle (LocalRect) given: the layout pass
  /// hands it down, parents placed first. nullptr: the parent has no rectangle.
  void SyncSelfIn(const Rect2D* parentRect);
  /// Size() with the parent's size given.
  glm::vec2 SizeIn(glm::vec2 parentSize) const;
  /// LocalRect() of a rectangle `size` big.
  Rect2D RectOfSize(glm::vec2 size) const;
  /// True while the Transform stands where this rectangle last put it and no new anchored
  /// position waits: a Sync now would write what is there.
  bool Settled() const;
  /// The anchored position as last set or adopted, without syncing first.
  glm::vec2 AnchoredPositionAsSet() const { return anchoredPosition; }
  /// The layout pass's own: records `local` as where this rectangle was placed; true unless
  /// the last pass placed it exactly so (its children must then be placed in it again).
  bool PlacedAnew(const Rect2D& local);

  /// True: pointers only reach children where they are inside this rectangle too (a scroll
  /// view's viewport clips its content).
  bool clipsChildren = false;
  /// True: layout groups leave this child alone.
  bool ignoreLayout = false;

  /// The object's UiRect, added if it has none.
  static UiRect& Ensure(SceneObject& object);

  /// While one lives, a layout pass runs (UiSystem::UpdateLayout): a rectangle placed in it is
  /// not placed again for each child that syncs under it.
  class LayoutPass {
   public:
    LayoutPass();
    ~LayoutPass();
    LayoutPass(const LayoutPass&) = delete;
    LayoutPass& operator=(const LayoutPass&) = delete;

   private:
    std::uint64_t previous;
  };

 protected:
  void OnDestroy() override;

 private:
  friend class Canvas;
  glm::vec2 AnchorPointIn(const Rect2D& parentRect) const;
  /// The canvas on this object when it drives this rectangle (a root screen-space one).
  const Canvas* DrivingCanvas() const;
  void SyncSelf();

  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 anchoredPosition{0.f};
  glm::vec2 sizeDelta{100.f};
  glm::vec2 written{0.f};  // the local position this rect last gave its Transform
  bool synced = false;        // `written` is meaningful
  bool writePending = false;  // the anchored position was set and wins over the Transform
  Ref<Canvas> ownCanvas;      // set by a Canvas on this object
  std::uint64_t placedInPass = 0;  // the layout pass that last placed it
  Rect2D lastPlaced;               // PlacedAnew's record
  bool placedOnce = false;
  static inline std::uint64_t currentPass = 0;  // 0: none under way
  static inline std::uint64_t sizeEpoch = 0;    // counts changes of anything a size depends on
  struct SizeMemo {
    std::uint64_t pass = 0, epoch = 0;
    glm::vec2 size{0.f};
  };
  mutable SizeMemo sizeMemo;  // Size() within one layout pass
  // Layout reads the parent's rectangle many times a pass; looking it up is the cost.
  mutable const Transform* cachedParent = nullptr;
  mutable Ref<UiRect> cachedParentRect;
};

}  // namespace platform
