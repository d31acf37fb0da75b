#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace platform {

class Engine;

/// Where script and bot commands meet the input, UI, ads and OS modules: key names, key
/// states, button clicks, the scripted ad network and the headless network reachability. Called between frames; what they set is seen by the next frame.
class ScriptedInput {
 public:
  /// True if `name` is a key name of the input module ("space", "a", "left", "f11", ...).
  static bool IsKeyName(std::string_view name);
  /// Holds (`down`) or releases the key `name` from the next frame on; false, with `error`
  /// set, if no key has that name.
  static bool SetKey(Engine& engine, std::string_view name, bool down, std::string& error);
  /// Holds the "Horizontal" and "Vertical" axes at these values (each clamped to [-1, 1])
  /// from the next frame on, over whatever the keyboard says.
  static void SetAxes(Engine& engine, float horizontal, float vertical);
  /// Clicks the button of the active object `nameOrPath` of the active scene as a complete
  /// pointer click would; false, with `error` set, if there is no such object or it has no button.
  static bool Click(Engine& engine, std::string_view nameOrPath, std::string& error);
  /// Puts the script's finger down on (or lifts it from) the centre of the active object's
  /// rectangle; false, with `error` set, if there is no such object or it is not on a screen canvas.
  static bool Pointer(Engine& engine, std::string_view nameOrPath, bool down, std::string& error);
  /// The pointer id scripts press with (apart from mouse and real fingers).
  static constexpr int kScriptPointerId = 90;

  /// True if `name` is a mode of the scripted ad network ("fill", "nofill", ...).
  static bool IsAdModeName(std::string_view name);
  /// Runs the ads of `engine` on the scripted ad network in mode `name` from now on,
  /// installing and initialising one first if another service (or none) is installed; ads
  /// loaded on a replaced service are forgotten. False, with `error` set, for an unknown mode.
  static bool SetAdMode(Engine& engine, std::string_view name, std::string& error);
  /// Loads made from now on are answered `realSeconds` real seconds later (installs the
  /// scripted ad network like SetAdMode, in mode fill, if it is not installed).
  static void SetAdLatency(Engine& engine, double realSeconds);
  /// Makes the headless network reachable over a local network or not reachable; false,
  /// with `error` set, when the installed OS backend is not the headless one.
  static bool SetNetwork(bool reachable, std::string& error);

  /// The program's own settings that scripts set by name (`option NAME VALUE`): `check` says
  /// what is wrong with a pair ("" when fine, and it must not change anything), `apply` sets it
  /// in the running engine ("" when done). Installed once at start-up (main thread), before
  /// scripts are parsed; a program that installs none has no options.
  struct OptionHandler {
    std::function<std::string(std::string_view name, std::string_view value)> check;
    std::function<std::string(Engine& engine, std::string_view name, std::string_view value)> apply;
  };
  static void SetOptionHandler(OptionHandler handler);
  /// The installed handler's verdict on `name` `value`; "" when fine.
  static std::string CheckOption(std::string_view name, std::string_view value);
  /// Sets option `name` to `value` through the installed handler and records it for a replay;
  /// false, with `error` set, when it cannot.
  static bool SetOption(Engine& engine, std::string_view name, std::string_view value, std::string& error);
};

}  // namespace platform
