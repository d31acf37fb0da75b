#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/time/Clock.h"
#include "rage/TimeManager.h"

using NALVEX::Gumbrawl::TimeManager;

namespace {

constexpr float kSlowStep = 0.2f * 0.02f;
// 2 real seconds on the 1/60 s clock.
constexpr int kSlowFrames = 120;

class TimeManagerTest : public EngineFixture {
 protected:
  TimeManager& Make() { return scene->CreateObject("TimeManager").AddComponent<TimeManager>(); }

  void ExpectSpeed(float scale, float fixedStep) {
    EXPECT_FLOAT_EQ(clock().TimeScale(), scale);
    EXPECT_FLOAT_EQ(clock().FixedDeltaTime(), fixedStep);
  }
};

TEST_F(TimeManagerTest, CreationRestoresNormalSpeedWhateverThePreviousSceneLeft) {
  clock().SetTimeScale(0.2f);
  clock().SetFixedDeltaTime(0.004f);
  TimeManager& tm = Make();
  EXPECT_EQ(TimeManager::instance.Get(), &tm);
  EXPECT_FALSE(tm.isActive);
  EXPECT_TRUE(tm.isSlow);
  ExpectSpeed(1.f, 0.02f);
}

// Activation in frame N: isActive in N+1's routine step, slow speed in N+2's speed step,
// isActive cleared 2 real seconds after it was set, normal speed in the step after that.
class TimeManagerDelayTest : public TimeManagerTest, public ::testing::WithParamInterface<float> {};

TEST_P(TimeManagerDelayTest, SlowMotionTimelineIsTheSameForAnyActivationDelay) {
  TimeManager& tm = Make();
  Frames(1);
  tm.Activate(GetParam());
  EXPECT_FALSE(tm.isActive);

  Frames(1);  // N+1: the routine sets the flag after this frame's speed step
  EXPECT_TRUE(tm.isActive);
  EXPECT_TRUE(tm.isSlow);
  ExpectSpeed(1.f, 0.02f);

  Frames(1);  // N+2: the speed step applies the slow speed
  EXPECT_FALSE(tm.isSlow);
  ExpectSpeed(0.2f, kSlowStep);
  Frames(1);
  EXPECT_FLOAT_EQ(clock().DeltaTime(), static_cast<float>(kStep) * 0.2f);
  // Physics keeps one update every 0.02 real seconds at either speed.
  EXPECT_FLOAT_EQ(clock().FixedDeltaTime() / clock().TimeScale(), 0.02f);

  Frames(kSlowFrames - 3);  // the frame before the real-time wait ends
  EXPECT_TRUE(tm.isActive);
  Frames(1);  // N+1+120: wait over, flag cleared after the speed step
  EXPECT_FALSE(tm.isActive);
  ExpectSpeed(0.2f, kSlowStep);
  Frames(1);
  EXPECT_TRUE(tm.isSlow);
  ExpectSpeed(1.f, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(TimeManager, TimeManagerDelayTest, ::testing::Values(0.f, 5.f));

TEST_F(TimeManagerTest, ResetTimeDuringSlowMotionRestoresSpeedAndTheLatchDoesNotReapplySlow) {
  TimeManager& tm = Make();
  tm.Activate(0.f);
  Frames(10);
  ExpectSpeed(0.2f, kSlowStep);

  tm.ResetTime();
  ExpectSpeed(1.f, 0.02f);
  EXPECT_TRUE(tm.isActive);
  EXPECT_FALSE(tm.isSlow);

  Frames(60);
  ExpectSpeed(1.f, 0.02f);
  Frames(kSlowFrames);  // the routine ends; the speed step re-applies normal speed
  EXPECT_FALSE(tm.isActive);
  EXPECT_TRUE(tm.isSlow);
  ExpectSpeed(1.f, 0.02f);
}

// The routines know nothing of each other: the first to finish ends slow motion, and the
// later one's end changes nothing.
TEST_F(TimeManagerTest, OverlappingActivationsEndWhenTheFirstRoutineEnds) {
  TimeManager& tm = Make();
  tm.Activate(0.f);
  Frames(30);
  tm.Activate(0.f);
  Frames(kSlowFrames - 30);  // the first routine's wait is 1 frame from its end
  EXPECT_TRUE(tm.isActive);
  Frames(1);
  EXPECT_FALSE(tm.isActive);
  Frames(1);
  ExpectSpeed(1.f, 0.02f);

  Frames(27);  // the second routine still waits and the game runs at normal speed
  EXPECT_EQ(scene->Routines().Count(), 1u);
  ExpectSpeed(1.f, 0.02f);
  Frames(5);
  EXPECT_EQ(scene->Routines().Count(), 0u);
  EXPECT_FALSE(tm.isActive);
  EXPECT_TRUE(tm.isSlow);
  ExpectSpeed(1.f, 0.02f);
}

TEST_F(TimeManagerTest, SceneValuesOfSlowTimeAndDurationAreUsed) {
  TimeManager& tm = Make();
  tm.slowTime = 0.5f;
  tm.slowDuration = 0.5f;
  tm.Activate(0.f);
  Frames(2);
  ExpectSpeed(0.5f, 0.01f);
  Frames(30);  // 0.5 real s after the flag was set, then one speed step
  ExpectSpeed(1.f, 0.02f);
}

}  // namespace
