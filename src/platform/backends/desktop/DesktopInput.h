#pragma once
#include <array>
#include <cstdint>
#include <map>

#include <glm/vec2.hpp>

#include "platform/input/Key.h"

namespace platform {

class AdOverlay;

/// What the desktop's devices mean to platform::Input, free of any window system: the
/// window's event pump calls it with keys, mouse, fingers and gamepad readings, and it keeps
/// Input's keys, axes and pointers right. A key is held while any source holds it (the key,
/// the alias standing in for the attack key, the gamepad), so letting go of one never
/// releases another. Pointers are reported in drawable pixels from the bottom-left. Needs a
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
    /// What the gamepad's attack button holds, and a second keyboard key that holds it too.
    Key attackKey = Key::Space;
    Key attackAlias = Key::J;
    /// What the gamepad's Start button holds (the focused screen's main button listens to it).
    Key startKey = Key::Enter;
    /// Stick deflection (0..1) below which the stick gives the axes back to the keyboard.
    float stickDeadZone = 0.2f;
  };
  /// B holds nothing in the game; under an advertisement it closes it, as Start does.
  enum class PadButton { Attack, Start, Back };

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
  static constexpr unsigned kFromKeyboard = 1u << 0;
  static constexpr unsigned kFromAlias = 1u << 1;
  static constexpr unsigned kFromPad = 1u << 2;
  void Hold(Key key, unsigned source, bool down);
  bool Covered() const;
  glm::vec2 ToDrawable(glm::vec2 windowPoint) const;

  Def def;
  glm::vec2 windowSize{1.f};
  glm::vec2 drawableSize{1.f};
  std::array<unsigned, kKeyCount> holders{};
  bool mouseDown = false;
  bool stickOverriding = false;
  std::map<std::int64_t, int> fingers;
  AdOverlay* overlay = nullptr;
  // Presses the overlay took: their releases are its too.
  bool mouseOnOverlay = false;
  std::map<std::int64_t, int> overlayFingers;
};

}  // namespace platform
