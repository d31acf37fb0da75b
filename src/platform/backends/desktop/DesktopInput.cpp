#include "platform/backends/desktop/DesktopInput.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "platform/backends/desktop/AdOverlay.h"
#include "platform/input/Input.h"

namespace platform {

namespace {

// Where a pointer the game held is let go under an advertisement: over no widget, so the
// press behind the advertisement ends without a click, as a phone cancels the touches under it.
constexpr glm::vec2 kCancelPoint{-1e6f, -1e6f};

}  // namespace

void DesktopInput::SetGeometry(glm::ivec2 windowPoints, glm::ivec2 drawablePixels) {
  windowSize = glm::max(glm::vec2(windowPoints), glm::vec2(1.f));
  drawableSize = glm::max(glm::vec2(drawablePixels), glm::vec2(1.f));
  Input::SetScreenSize(drawableSize);
}

glm::vec2 DesktopInput::ToDrawable(glm::vec2 p) const {
  const glm::vec2 scale = drawableSize / windowSize;
  return {p.x * scale.x, drawableSize.y - p.y * scale.y};
}

void DesktopInput::PadHold(Key key, bool down) {
  if (key == Key::None) return;
  bool& h = padHolds[static_cast<std::size_t>(key)];
  if (h == down) return;
  h = down;
  Input::SetKeyState(key, down);
}

bool DesktopInput::Covered() const { return overlay && overlay->Covering(); }

void DesktopInput::KeyEvent(Key key, bool down) {
  if (down && Covered()) {
    if (key == Key::Escape || key == Key::Enter) overlay->CloseShortcut();
    return;
  }
  if (key != Key::None) Input::SetDeviceKeyState(key, down);
}

void DesktopInput::MouseButton(glm::vec2 windowPoint, bool down) {
  if (mouseOnOverlay && !down) {
    mouseOnOverlay = false;
    if (Covered()) overlay->Pointer(Input::kMousePointer, ToDrawable(windowPoint), false, drawableSize);
    return;
  }
  if (down && Covered()) {
    mouseOnOverlay = true;
    overlay->Pointer(Input::kMousePointer, ToDrawable(windowPoint), true, drawableSize);
    return;
  }
  const bool cancel = !down && mouseDown && Covered();
  mouseDown = down;
  Input::SetPointer(Input::kMousePointer, cancel ? kCancelPoint : ToDrawable(windowPoint), down);
}

void DesktopInput::MouseMove(glm::vec2 windowPoint) {
  if (Covered()) {
    overlay->Hover(ToDrawable(windowPoint));
    return;
  }
  Input::SetPointer(Input::kMousePointer, ToDrawable(windowPoint), mouseDown);
}

void DesktopInput::MouseWheel(glm::vec2 notches) {
  if (!Covered()) Input::AddScroll(notches);
}

void DesktopInput::Finger(std::int64_t fingerId, glm::vec2 windowFraction, bool down) {
  const glm::vec2 at = ToDrawable(windowFraction * windowSize);
  if (auto mine = overlayFingers.find(fingerId); mine != overlayFingers.end()) {
    if (Covered()) overlay->Pointer(mine->second, at, down, drawableSize);
    if (!down) overlayFingers.erase(mine);
    return;
  }
  auto it = fingers.find(fingerId);
  if (Covered()) {
    if (it == fingers.end() && down) {
      // Ids apart from the mouse's, so the overlay tells each press's release apart.
      int id = Input::kMousePointer + 1;
      for (const auto& [finger, pointer] : overlayFingers) id = std::max(id, pointer + 1);
      overlayFingers.emplace(fingerId, id);
      overlay->Pointer(id, at, true, drawableSize);
      return;
    }
    // A finger the game held: only its lift gets through.
    if (down) return;
  }
  if (it == fingers.end()) {
    if (!down) return;  // a lift of a finger never seen down
    // The lowest id no finger holds, so a second hand does not take over a joystick's pointer.
    int id = Input::kMousePointer + 1;
    for (const auto& [finger, pointer] : fingers) id = std::max(id, pointer + 1);
    it = fingers.emplace(fingerId, id).first;
  }
  Input::SetPointer(it->second, !down && Covered() ? kCancelPoint : at, down);
  if (!down) fingers.erase(it);
}

void DesktopInput::PadButtonEvent(PadButton button, bool down) {
  if (down && Covered()) {
    if (button == PadButton::Start || button == PadButton::B) overlay->CloseShortcut();
    return;
  }
  if (down && Input::OfferPadButton(button)) return;
  if (button == PadButton::Start) {
    PadHold(def.startKey, down);
    return;
  }
  const auto i = static_cast<std::size_t>(button);
  if (i >= padAttacking.size()) return;
  if (down && button != Input::PadAttackButton()) return;
  padAttacking[i] = down;
  PadHold(def.attackKey, std::find(padAttacking.begin(), padAttacking.end(), true) != padAttacking.end());
}

void DesktopInput::PadStick(glm::vec2 raw) {
  const auto dead = [this](float v) {
    v = std::clamp(v, -1.f, 1.f);
    return std::abs(v) < def.stickDeadZone ? 0.f : v;
  };
  // The device's y grows downwards; "Vertical" grows forwards (stick pushed up).
  const glm::vec2 axes(dead(raw.x), -dead(raw.y));
  // Under an advertisement the stick only comes back to rest, like a released key.
  if (axes != glm::vec2(0.f) && Covered()) return;
  if (axes != glm::vec2(0.f)) {
    Input::SetAxisOverride("Horizontal", axes.x);
    Input::SetAxisOverride("Vertical", axes.y);
    stickOverriding = true;
  } else if (stickOverriding) {
    Input::ClearAxisOverride("Horizontal");
    Input::ClearAxisOverride("Vertical");
    stickOverriding = false;
  }
}

void DesktopInput::PadRemoved() {
  padAttacking.fill(false);
  PadHold(def.attackKey, false);
  PadHold(def.startKey, false);
  PadStick(glm::vec2(0.f));
}

void DesktopInput::ReleaseAll() {
  padHolds.fill(false);
  padAttacking.fill(false);
  mouseDown = false;
  stickOverriding = false;
  fingers.clear();
  mouseOnOverlay = false;
  overlayFingers.clear();
  Input::ReleaseAll();
}

}  // namespace platform
