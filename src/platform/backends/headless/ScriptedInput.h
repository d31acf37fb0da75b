#pragma once
#include <string>
#include <string_view>

namespace platform {

class Engine;

/// Where script and bot commands meet the input and UI modules: key names, key states and
/// button clicks. Called between frames; what they set is seen by the next frame.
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
};

}  // namespace platform
