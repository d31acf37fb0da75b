#pragma once

namespace platform {

/// The browser build's searches run on Detour as a wasm module of its own (the npm package
/// @recast-navigation/wasm), which loads asynchronously beside the game. The page loads it with
/// `loadNavigation` from web/navigation.js and starts the game's main only once that has
/// resolved; main can check here and refuse to start without it.
class NavWeb {
 public:
  /// True once the navigation library is there (always on builds with Detour linked in).
  static bool Ready();
};

}  // namespace platform
