#pragma once
#include <cstdint>

#include "platform/ui/PointerEventData.h"

namespace platform {

/// The pointer events a handler can take, as bits.
enum PointerEventKind : std::uint8_t {
  kPointerDown = 1 << 0,
  kPointerUp = 1 << 1,
  kPointerClick = 1 << 2,
  kBeginDrag = 1 << 3,
  kDrag = 1 << 4,
  kEndDrag = 1 << 5,
};

/// Mixed into a Component that takes pointer events. Each kind of event goes to the
/// nearest handler of that kind at or above the graphic the pointer hit, and only to one
/// that is active and enabled:
/// - OnPointerDown when a press lands; OnPointerUp to the same handler when it ends.
/// - OnPointerClick when the press and the release land on the same click handler.
/// - OnBeginDrag once the pointer has moved DragThreshold() pixels while held, then OnDrag
///   for every move and OnEndDrag on release. If the drag handler is not the press
///   handler, the press is cancelled: OnPointerUp now, and no click.
class PointerHandler {
 public:
  /// Pixels a held pointer moves before a drag begins, unless a handler says otherwise.
  static constexpr float kDefaultDragThreshold = 10.f;

  /// The kinds this handler takes (a PointerEventKind bit set).
  virtual std::uint8_t HandledPointerEvents() const = 0;
  /// Pixels a held pointer must move before this handler's drag begins (0: at the first
  /// move, for controls that follow the finger, such as a joystick or a slider).
  virtual float DragThreshold() const { return kDefaultDragThreshold; }

  /// The events, in the order described above; the default ignores them.
  virtual void OnPointerDown(const PointerEventData&) {}
  virtual void OnPointerUp(const PointerEventData&) {}
  virtual void OnPointerClick(const PointerEventData&) {}
  virtual void OnBeginDrag(const PointerEventData&) {}
  virtual void OnDrag(const PointerEventData&) {}
  virtual void OnEndDrag(const PointerEventData&) {}

 protected:
  PointerHandler() = default;
  PointerHandler(const PointerHandler&) = default;
  PointerHandler& operator=(const PointerHandler&) = default;
  ~PointerHandler() = default;
};

}  // namespace platform
