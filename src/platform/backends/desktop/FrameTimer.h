#pragma once
#include <optional>

namespace platform {

/// The real-time clock of the desktop loop: how long each frame was, from the wall clock.
/// While the window is minimised no frame runs and that time is not game time, so the first
/// frame after a restore advances by what passed since the last look, not by the whole
/// absence. A stall is clamped to Clock::kMaxFrameDelta, as the engine's clock would.
class FrameTimer {
 public:
  /// Starts counting at `now` (real seconds).
  explicit FrameTimer(double now) : last(now) {}

  /// At real time `now`: the delta (real seconds) of the frame to run now, or nothing while
  /// `minimized` (the time until the window is back is dropped).
  std::optional<double> Next(double now, bool minimized);

 private:
  double last;
};

}  // namespace platform
