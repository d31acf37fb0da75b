#pragma once
#include <cstdint>
#include <string_view>

#include <glm/vec2.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/PointerHandler.h"

namespace platform {

class UiRect;

/// The on-screen joystick: a background and a handle. A press on it (or on any graphic
/// below its object) and the drag that follows give a direction in the unit disc: the
/// offset from the background's centre divided by its radius (half its smaller side),
/// clamped to length 1, and zero inside the dead zone. The handle follows at
/// handleRange × the radius. Release or disable resets it to zero. One pointer at a time
/// steers it; others are ignored until that one is released.
///
/// Game code reads the axes ("Horizontal" = x, "Vertical" = y) or the direction itself;
/// a camera control reads Direction() and IsHeld() as its drag vector.
class Joystick : public Component, public PointerHandler {
 public:
  /// The disc the pointer moves in; empty: this object's rectangle.
  Ref<UiRect> background;
  /// Moved to show the direction (anchored at the background's centre); may be empty.
  Ref<UiRect> handle;
  /// How far the handle travels, as a fraction of the background's radius.
  float handleRange = 1.f;
  /// Directions shorter than this (a fraction of the radius, 0..1) read as zero.
  float deadZone = 0.f;
  /// For desktops, where keys, a gamepad and a pointer all steer: while held, the stick's
  /// direction is also the input axes (Input::SetPointerStick); while not held, GetAxis reads
  /// the input axes. Every reader then sees the same movement, whichever device gives it.
  bool sharesInputAxes = false;

  /// The current direction, each component in [-1, 1], length at most 1.
  glm::vec2 Direction() const { return direction; }
  float Horizontal() const { return direction.x; }
  float Vertical() const { return direction.y; }
  /// "Horizontal" or "Vertical" of the direction (of the input axes when sharing them and
  /// not held); any other name reads 0 (logged).
  float GetAxis(std::string_view axisName) const;
  /// A pointer is steering it now.
  bool IsHeld() const { return pointerId >= 0; }

  std::uint8_t HandledPointerEvents() const override {
    return kPointerDown | kPointerUp | kBeginDrag | kDrag | kEndDrag;
  }
  /// PointerHandler: the stick follows the finger from its first move.
  float DragThreshold() const override { return 0.f; }
  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;

 protected:
  void OnDisable() override { Reset(); }

 private:
  UiRect* Background() const;
  void Steer(glm::vec2 screenPosition);
  void Reset();
  void PlaceHandle();

  glm::vec2 direction{0.f};
  int pointerId = -1;
};

}  // namespace platform
