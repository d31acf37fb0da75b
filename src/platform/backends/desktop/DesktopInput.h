#pragma once
#include <array>
#include <cstdint>
#include <map>

#include <glm/vec2.hpp>

#include "platform/input/Input.h"
#include "platform/input/Key.h"

namespace platform {

class AdOverlay;

/// What the desktop's devices mean to platform::Input, free of any window system: the
/// window's event pump calls it with keys, mouse, fingers and gamepad readings, and it keeps
/// Input's keys, axes and pointers right. Keyboard keys are device keys (Input's key bindings
/// say what they hold); the gamepad's attack button (Input::PadAttackButton) holds the attack
/// key and Start holds Enter, apart from the keyboard, so letting go of one never releases
/// another. While Input waits for a button capture, a press goes to the capture. Pointers are reported in drawable pixels from the bottom-left. Needs a
/// running engine (platform::Input belongs to it) whenever it is called.
///
/// While an advertisement covers the screen (SetOverlay), presses, pointer moves and a
/// deflected stick go to the overlay and never reach the game; releases of what the game
/// held still reach it, so nothing stays held after the close (a pointer is let go off the
/// screen: the press behind ends without a click). A press the overlay took has its release
/// taken too, whether or not the advertisement is still there.
class DesktopInput {
 public:
  struct Def {
    /// What the gamepad's attack button holds.
    Key attackKey = Key::Space;
    /// What the gamepad's Start button holds (the focused screen's main button listens to it).
    Key startKey = Key::Enter;
    /// Stick deflection (0..1) below which the stick gives the axes back to the keyboard.
    float stickDeadZone = 0.2f;
  };
  /// Under an advertisement Start and B close it; the attack button does nothing there.
  using PadButton = platform::PadButton;

  explicit DesktopInput(const Def& def) : def(def) {}

  /// Hands presses to `overlay` while it covers the screen (nullptr: never); it must outlive
  /// this object or be unset first.
  void SetOverlay(AdOverlay* overlay) { this->overlay = overlay; }

  /// The window's size in points and its drawable's in pixels (they differ on high-DPI screens).
  void SetGeometry(glm::ivec2 windowPoints, glm::ivec2 drawablePixels);

  /// A keyboard key went down or up (repeats are not events).
  void KeyEvent(Key key, bool down);
  /// The left mouse button, at a window point (points from the top-left).
  void MouseButton(glm::vec2 windowPoint, bool down);
  /// The mouse moved to a window point.
  void MouseMove(glm::vec2 windowPoint);
  /// The wheel turned by `notches` (x right, y away from the player); nothing under an ad.
  void MouseWheel(glm::vec2 notches);
  /// A finger touched, moved (`down` true) or lifted (`down` false) at a fraction of the
  /// window (0..1 from the top-left). Fingers get pointer ids after the mouse's.
  void Finger(std::int64_t fingerId, glm::vec2 windowFraction, bool down);
  void PadButtonEvent(PadButton button, bool down);
  /// The left stick as the device reads it: -1..1 each way, y growing downwards.
  void PadStick(glm::vec2 raw);
  /// The gamepad went away: whatever it held is let go.
  void PadRemoved();
  /// Everything is let go (the window lost focus, so releases would never arrive).
  void ReleaseAll();

 private:
  void PadHold(Key key, bool down);
  bool Covered() const;
  glm::vec2 ToDrawable(glm::vec2 windowPoint) const;

  Def def;
  glm::vec2 windowSize{1.f};
  glm::vec2 drawableSize{1.f};
  std::array<bool, kKeyCount> padHolds{};
  // The buttons whose press holds the attack key now (the choice may change while one is down).
  std::array<bool, 8> padAttacking{};
  bool mouseDown = false;
  bool stickOverriding = false;
  std::map<std::int64_t, int> fingers;
  AdOverlay* overlay = nullptr;
  // Presses the overlay took: their releases are its too.
  bool mouseOnOverlay = false;
  std::map<std::int64_t, int> overlayFingers;
};

}  // namespace platform
