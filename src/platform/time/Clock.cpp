/*
 * Turns raw frame intervals into limited real time and scaled time, and holds the pointer behind
 * Clock::Current.
 */
#include "platform/time/Clock.h"

#include <algorithm>

#include "platform/core/Assert.h"

namespace platform {

namespace {
Clock* gCurrent = nullptr;
}

void Clock::Advance(double unscaledDelta) {
  // A 2 s stall counts as 1/3 s and a negative interval as 0, in both real and scaled time.
  unscaledDeltaTime = std::clamp(unscaledDelta, 0.0, kMaxFrameDelta);
  deltaTime = unscaledDeltaTime * timeScale;
  unscaledTime += unscaledDeltaTime;
  time += deltaTime;
  ++frameCount;
}

void Clock::SetTimeScale(float scale) { timeScale = std::max(0.f, scale); }

void Clock::SetFixedDeltaTime(float seconds) { fixedDeltaTime = std::max(1e-4f, seconds); }

Clock& Clock::Current() {
  PLATFORM_ASSERT(gCurrent != nullptr, "no engine is running: create a platform::Engine first");
  return *gCurrent;
}

void Clock::SetCurrent(Clock* clock) { gCurrent = clock; }

}  // namespace platform
