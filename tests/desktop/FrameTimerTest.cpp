#include "platform/backends/desktop/FrameTimer.h"

#include <gtest/gtest.h>

#include "platform/time/Clock.h"

namespace {

using platform::FrameTimer;

TEST(FrameTimer, FramesAdvanceByTheWallClockAndAMinimisedSpellIsNotGameTime) {
  FrameTimer timer(100.0);
  EXPECT_NEAR(*timer.Next(100.0 + 1.0 / 60.0, false), 1.0 / 60.0, 1e-9);
  EXPECT_NEAR(*timer.Next(100.05, false), 0.05 - 1.0 / 60.0, 1e-9);
  // Minimised for ten seconds, looked at every 0.1 s: no frames at all.
  for (double t = 100.15; t < 110.0; t += 0.1) EXPECT_FALSE(timer.Next(t, true)) << t;
  // Back: the first frame covers only the time since the last look, not the ten seconds.
  const std::optional<double> first = timer.Next(110.02, false);
  ASSERT_TRUE(first);
  EXPECT_LE(*first, 0.1);
  EXPECT_NEAR(*timer.Next(110.02 + 1.0 / 60.0, false), 1.0 / 60.0, 1e-9);
}

TEST(FrameTimer, AStallIsClampedAndTimeNeverRunsBackwards) {
  FrameTimer timer(0.0);
  EXPECT_DOUBLE_EQ(*timer.Next(5.0, false), platform::Clock::kMaxFrameDelta) << "a five-second stall";
  EXPECT_DOUBLE_EQ(*timer.Next(4.0, false), 0.0) << "a clock that stepped back";
  EXPECT_NEAR(*timer.Next(4.01, false), 0.01, 1e-9);
}

}  // namespace
