#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/input/Key.h"
#include "platform/input/PointerSample.h"

namespace platform {

class Engine;

/// What a keyboard key can be chosen for. Each starts with its default keys: W or the up
/// arrow, S or down, A or left, D or right, and space or J for the attack.
enum class KeyAction : std::uint8_t { Up, Down, Left, Right, Attack };
inline constexpr int kKeyActionCount = 5;

/// Gamepad buttons the attack can be chosen for ("a", "b", "x", "y", "leftshoulder",
/// "rightshoulder"); Start keeps its own meaning.
enum class PadButton : std::uint8_t { A, B, X, Y, LeftShoulder, RightShoulder, Start };
inline constexpr int kPadButtonCount = 7;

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

  // Key bindings -------------------------------------------------------------------------
  //
  // A device key (the keyboard's, a script's `press`) holds the keys the game reads through
  // the bindings; SetKeyState holds a game key directly (a bot, a replay, the gamepad's
  // buttons). With no key chosen every device key holds itself, and J holds space as well
  // (the attack's second key). A key chosen for an action replaces that action's defaults:
  // it holds the key the game reads for the action (W, S, A, D, space) and nothing else,
  // and the defaults stop doing the action. A key holds one action at most: choosing it for
  // one takes it away from another. Binding changes count from the next frame boundary,
  // like key changes; keys held across a change are let go or taken up by their new meaning.
  // The bindings belong to the running engine, like the rest of the state.

  /// Holds or releases a device key, seen from the frame boundary; while a capture waits,
  /// its press is the capture's (see CaptureNextKey) and reaches nothing else.
  static void SetDeviceKeyState(Key key, bool down);
  /// Makes `key` the one key of `action` (Key::None: the defaults again). A key chosen for
  /// another action leaves it, and that action has its defaults back. False, nothing
  /// changed, for a reserved key (IsReservedKey).
  static bool BindKey(KeyAction action, Key key);
  /// The key chosen for `action`; Key::None while it has its defaults.
  static Key BoundKey(KeyAction action);
  /// The device keys that do `action` now, the chosen one or the defaults still free.
  static std::vector<Key> KeysOf(KeyAction action);
  /// Every action back to its default keys.
  static void ResetKeyBindings();
  /// Enter, Escape and F11 keep their own meaning on the desktop (the main button, leaving a
  /// screen, fullscreen) and cannot be chosen; nor can Key::None be pressed.
  static bool IsReservedKey(Key key);
  /// "up", "down", "left", "right", "attack".
  static std::string_view ActionName(KeyAction action);

  /// The gamepad button that attacks (A until another is chosen).
  static PadButton PadAttackButton();
  /// Chooses the gamepad's attack button; Start cannot be chosen (false, nothing changed).
  static bool SetPadAttackButton(PadButton button);
  /// The lowercase name of `button` ("a", "leftshoulder", ...).
  static std::string_view PadButtonName(PadButton button);
  /// The button called `name`; false if none is.
  static bool PadButtonFromName(std::string_view name, PadButton& button);

  // Capture: "press a key" for an option -----------------------------------------------

  /// Where a capture stands. Taken and Cancelled stay until the next capture or EndCapture.
  struct Capture {
    enum class State { Idle, Waiting, Taken, Cancelled };
    State state = State::Idle;
    /// The key taken (a key capture).
    Key key = Key::None;
    /// The button taken (a gamepad capture).
    PadButton button = PadButton::A;
  };
  /// Waits for the next device key that goes down: it is taken (its press and release reach
  /// nothing else); Escape cancels (and is swallowed too); Enter and F11 go by untaken.
  static void CaptureNextKey();
  /// Waits for the next gamepad button that goes down (Start cancels); the backend offers
  /// each press through OfferPadButton.
  static void CaptureNextPadButton();
  /// The capture's state and what it took.
  static Capture CaptureResult();
  /// Ends a capture (a waiting one is dropped) and forgets its result.
  static void EndCapture();
  /// A gamepad button went down: true if a waiting capture took it (it then does nothing else).
  static bool OfferPadButton(PadButton button);
};

}  // namespace platform
