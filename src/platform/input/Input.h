#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/input/Key.h"
#include "platform/input/PointerSample.h"

namespace platform {

class Engine;

/// The engine-wide state of the keyboard, the named axes, the pointers (mouse and fingers)
/// and the screen size, as game code and the UI dispatch read it.
///
/// Frame boundary: the PlatformEvents step of each frame. Changes injected between two
/// frames, or during the PlatformEvents step, are seen from that frame on: GetKeyDown /
/// GetKeyUp are true for exactly that one frame. A change injected later in a frame (from
/// an update) waits for the next frame. A press and a release before the same frame give
/// both edges in it and leave the key up. Pointer samples follow the same boundary.
///
/// The state belongs to the running engine: it attaches itself (two frame hooks) on first
/// use and starts from "nothing held" with each new engine. A backend that injects from its
/// own frame hook calls Attach once before the first frame, because hooks cannot be added
/// while the engine runs them.
class Input {
 public:
  Input() = delete;

  /// Attaches the input state to `engine` (idempotent); later calls use it until it dies.
  static void Attach(Engine& engine);

  /// True while `key` is held (this frame's state).
  static bool GetKey(Key key);
  /// True in the one frame in which `key` went down.
  static bool GetKeyDown(Key key);
  /// True in the one frame in which `key` went up.
  static bool GetKeyUp(Key key);

  /// "Horizontal" or "Vertical" in [-1, 1]: an injected override if one is set, else the
  /// on-screen stick a pointer holds (SetPointerStick), else the keyboard raw (-1, 0 or 1:
  /// A/D or left/right arrows; S/W or down/up arrows). Any other name reads 0, logged once.
  static float GetAxis(std::string_view axisName);
  /// Same as GetAxis: there is no smoothing, keyboard axes are always raw.
  static float GetAxisRaw(std::string_view axisName) { return GetAxis(axisName); }

  /// The key called `name` (lowercase, see Key); false if none is.
  static bool KeyFromName(std::string_view name, Key& key);
  /// The lowercase name of `key`; "none" for Key::None.
  static std::string_view KeyName(Key key);

  /// Pointer id of the mouse; fingers use other ids of the backend's choice.
  static constexpr int kMousePointer = 0;
  /// The pointers known this frame (the last sample of each), in order of first appearance;
  /// a released pointer stays listed with `down` false.
  static const std::vector<PointerSample>& Pointers();
  /// Every pointer sample that arrived for this frame, in arrival order (the UI dispatch
  /// walks these so a press and release between two frames still make a click).
  static const std::vector<PointerSample>& FramePointerSamples();
  /// The mouse wheel's turn this frame, in notches (x right, y away from the player).
  static glm::vec2 FrameScroll();
  /// The drawable area in pixels (1280 × 720 until a backend says otherwise).
  static glm::vec2 ScreenSize();

  // Injection (backends, scripts, bots) ---------------------------------------------------

  /// Holds or releases `key`, seen from the frame boundary described above.
  static void SetKeyState(Key key, bool down);
  /// Makes `axisName` ("Horizontal"/"Vertical") read `value` (clamped to [-1, 1]) from now
  /// on, whatever the keyboard does; false (logged) for another name.
  static bool SetAxisOverride(std::string_view axisName, float value);
  /// Gives the axis back to the keyboard.
  static void ClearAxisOverride(std::string_view axisName);
  /// The override `axisName` holds now; nullopt while the keyboard (or a stick) has it.
  static std::optional<float> AxisOverride(std::string_view axisName);
  /// The direction of an on-screen stick that a pointer holds now, read as the axes under
  /// the overrides (each component clamped to [-1, 1]); nullopt: no stick is held.
  static void SetPointerStick(std::optional<glm::vec2> direction);
  /// Releases every key and pointer (each gets its up edge or release, where it is) and
  /// clears the axis overrides.
  static void ReleaseAll();
  /// Reports pointer `pointerId` at `screenPosition` (pixels, origin bottom-left), pressed
  /// or not; a change of `down` is a press or a release, a new position while down a drag.
  static void SetPointer(int pointerId, glm::vec2 screenPosition, bool down);
  /// Turns the mouse wheel by `notches`; read at the mouse pointer's position.
  static void AddScroll(glm::vec2 notches);
  /// Sets the drawable area in pixels (each side at least 1); takes effect at once.
  static void SetScreenSize(glm::vec2 pixels);
};

}  // namespace platform
