#pragma once
#include <string>
#include <string_view>

#include "platform/input/Key.h"

namespace platform {

class Engine;

/// The engine-wide state of the keyboard and the named axes, as game code reads it.
///
/// Frame boundary: the PlatformEvents step of each frame. Changes injected between two
/// frames, or during the PlatformEvents step, are seen from that frame on: GetKeyDown /
/// GetKeyUp are true for exactly that one frame. A change injected later in a frame (from
/// an update) waits for the next frame. A press and a release before the same frame give
/// both edges in it and leave the key up.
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
  /// keyboard raw (-1, 0 or 1: A/D or left/right arrows; S/W or down/up arrows). Any other
  /// name reads 0 and is logged once.
  static float GetAxis(std::string_view axisName);
  /// Same as GetAxis: there is no smoothing, keyboard axes are always raw.
  static float GetAxisRaw(std::string_view axisName) { return GetAxis(axisName); }

  /// The key called `name` (lowercase, see Key); false if none is.
  static bool KeyFromName(std::string_view name, Key& key);
  /// The lowercase name of `key`; "none" for Key::None.
  static std::string_view KeyName(Key key);

  // Injection (backends, scripts, bots) ---------------------------------------------------

  /// Holds or releases `key`, seen from the frame boundary described above.
  static void SetKeyState(Key key, bool down);
  /// Makes `axisName` ("Horizontal"/"Vertical") read `value` (clamped to [-1, 1]) from now
  /// on, whatever the keyboard does; false (logged) for another name.
  static bool SetAxisOverride(std::string_view axisName, float value);
  /// Gives the axis back to the keyboard.
  static void ClearAxisOverride(std::string_view axisName);
  /// Releases every key (each held key gets its up edge) and clears the axis overrides.
  static void ReleaseAll();
};

}  // namespace platform
