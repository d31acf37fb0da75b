#include "platform/backends/desktop/DesktopInput.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "platform/input/Input.h"

namespace platform {

void DesktopInput::SetGeometry(glm::ivec2 windowPoints, glm::ivec2 drawablePixels) {
  windowSize = glm::max(glm::vec2(windowPoints), glm::vec2(1.f));
  drawableSize = glm::max(glm::vec2(drawablePixels), glm::vec2(1.f));
  Input::SetScreenSize(drawableSize);
}

glm::vec2 DesktopInput::ToDrawable(glm::vec2 p) const {
  const glm::vec2 scale = drawableSize / windowSize;
  return {p.x * scale.x, drawableSize.y - p.y * scale.y};
}

void DesktopInput::Hold(Key key, unsigned source, bool down) {
  if (key == Key::None) return;
  unsigned& h = holders[static_cast<std::size_t>(key)];
  const bool was = h != 0;
  h = down ? (h | source) : (h & ~source);
  if ((h != 0) != was) Input::SetKeyState(key, h != 0);
}

void DesktopInput::KeyEvent(Key key, bool down) {
  Hold(key, kFromKeyboard, down);
  if (key != Key::None && key == def.attackAlias) Hold(def.attackKey, kFromAlias, down);
}

void DesktopInput::MouseButton(glm::vec2 windowPoint, bool down) {
  mouseDown = down;
  Input::SetPointer(Input::kMousePointer, ToDrawable(windowPoint), down);
}

void DesktopInput::MouseMove(glm::vec2 windowPoint) {
  Input::SetPointer(Input::kMousePointer, ToDrawable(windowPoint), mouseDown);
}

void DesktopInput::Finger(std::int64_t fingerId, glm::vec2 windowFraction, bool down) {
  auto it = fingers.find(fingerId);
  if (it == fingers.end()) {
    if (!down) return;  // a lift of a finger never seen down
    // The lowest id no finger holds, so a second hand does not take over a joystick's pointer.
    int id = Input::kMousePointer + 1;
    for (const auto& [finger, pointer] : fingers) id = std::max(id, pointer + 1);
    it = fingers.emplace(fingerId, id).first;
  }
  Input::SetPointer(it->second, ToDrawable(windowFraction * windowSize), down);
  if (!down) fingers.erase(it);
}

void DesktopInput::PadButtonEvent(PadButton button, bool down) {
  Hold(button == PadButton::Attack ? def.attackKey : def.startKey, kFromPad, down);
}

void DesktopInput::PadStick(glm::vec2 raw) {
  const auto dead = [this](float v) {
    v = std::clamp(v, -1.f, 1.f);
    return std::abs(v) < def.stickDeadZone ? 0.f : v;
  };
  // The device's y grows downwards; "Vertical" grows forwards (stick pushed up).
  const glm::vec2 axes(dead(raw.x), -dead(raw.y));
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
  Hold(def.attackKey, kFromPad, false);
  Hold(def.startKey, kFromPad, false);
  PadStick(glm::vec2(0.f));
}

void DesktopInput::ReleaseAll() {
  holders.fill(0);
  mouseDown = false;
  stickOverriding = false;
  fingers.clear();
  Input::ReleaseAll();
}

}  // namespace platform
