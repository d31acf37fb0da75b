/*
 * Measures the time since the previous call, clamped so that a backward clock gives 0.
 */
#include "platform/backends/desktop/FrameTimer.h"

#include <algorithm>

#include "platform/time/Clock.h"

namespace platform {

std::optional<double> FrameTimer::Next(double now, bool minimized) {
  const double delta = std::clamp(now - last, 0.0, Clock::kMaxFrameDelta);
  // Moves on even while minimised, which drops that time.
  last = now;
  if (minimized) return std::nullopt;
  return delta;
}

}  // namespace platform
