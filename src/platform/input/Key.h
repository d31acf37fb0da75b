#pragma once
#include <cstdint>

namespace platform {

/// Keyboard keys the game and its scripts can name. Names (Input::KeyName) are lowercase:
/// "a".."z", "0".."9", "space", "enter", "escape", "tab", "backspace", "left", "right",
/// "up", "down", "leftshift", "rightshift", "leftctrl", "rightctrl", "leftalt", "rightalt",
/// "f1".."f12".
enum class Key : std::uint8_t {
  None,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  Space, Enter, Escape, Tab, Backspace,
  Left, Right, Up, Down,
  LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count
};

/// Number of entries of Key, None included.
inline constexpr int kKeyCount = static_cast<int>(Key::Count);

}  // namespace platform
