#pragma once
#include <iosfwd>

#include "app/CommandLine.h"

namespace NALVEX::Gumbrawl {

/// One run of the game in a desktop window: an SDL2 window with the GLES 3 renderer drawing
/// every frame, OpenAL sound, keyboard, mouse, touch and gamepad.
///
/// Clock: with --frames, --seconds, --script or --screenshot the run is the headless run
/// (the same fixed step, script rules and lengths, so a screenshot after N frames or a
/// script is the same picture every time), drawn as it goes and paced to real time unless a
/// screenshot is all that is wanted. Otherwise the real-time loop runs until the window
/// closes: each frame advances by the real time since the last one (at most
/// Clock::kMaxFrameDelta), and no frame runs while the window is minimised, so game time
/// resumes where it stopped.
class DesktopGame {
 public:
  /// Exit status when no window or GL context can be had, or a run step failed.
  static constexpr int kRunFailed = 1;

  /// Runs `options`; `out` takes dumps that have no --dump-state file, `err` one line per
  /// problem. Returns the exit status (0, or kRunFailed).
  static int Run(const CommandLine::Options& options, std::ostream& out, std::ostream& err);
};

}  // namespace NALVEX::Gumbrawl
