#pragma once
#include <iosfwd>

#include "app/CommandLine.h"

namespace NALVEX::Gumbrawl {

/// The game in a browser page: the desktop front end (SDL2 on the page's canvas, the GLES 3
/// renderer on WebGL 2, OpenAL on Web Audio) driven by the browser's frame callback instead of
/// a loop, with the browser's share, tabs and lasting storage (platform/backends/web).
///
/// The page mounts the data folder on the browser's storage and loads it before the game
/// starts (web/index.html); each save the game makes is copied back to it.
class WebGame {
 public:
  static constexpr int kRunFailed = 1;

  /// Starts the real-time game and returns at once: the browser calls each frame from then on,
  /// and everything the run needs lives on the heap until the page closes.
  static int Run(const CommandLine::Options& options, std::ostream& err);
};

}  // namespace NALVEX::Gumbrawl
