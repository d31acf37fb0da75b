/*
 * Checks coroutines that a component starts and the scene resumes frame by frame. Timeline's
 * routines append a label and the frame number at each step, so one comparison of the log covers
 * both the order and the timing. The expected numbers follow from 60 frames to a second. Count and
 * IsRunning show whether ended routines have really left the scene.
 */
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/time/Routine.h"

using namespace platform;

namespace {

// Routines that write the frame number at each of their steps.
class Timeline : public Component {
 public:
  std::vector<std::string> log;

  Routine FrameSteps() {
    Note("a");
    co_await NextFrame{};
    Note("b");
    co_await NextFrame{};
    Note("c");
  }
  Routine Scaled(float s) {
    co_await WaitSeconds{s};
    Note("scaled");
  }
  Routine Real(float s) {
    co_await WaitRealSeconds{s};
    Note("real");
  }
  Routine Child() {
    Note("child-start");
    co_await NextFrame{};
    Note("child-end");
  }
  Routine Parent() {
    Note("parent-start");
    // Awaiting another routine holds the parent until that child has finished.
    co_await Child();
    Note("parent-after-child");
    co_await Child();
    Note("parent-end");
  }
  Routine Forever() {
    for (;;) {
      co_await WaitSeconds{0.2f};
      Note("tick");
    }
  }
  Routine DeactivateSelf() {
    co_await NextFrame{};
    // The routine is still executing during this call, so its coroutine frame cannot be destroyed
    // until it reaches the next wait.
    Object().SetActive(false);
    Note("after-deactivate");  // runs on to the next wait, then ends
    co_await NextFrame{};
    Note("never");
  }

  void Note(const std::string& what) {
    log.push_back(what + "@" + std::to_string(Time::frameCount()));
  }
};

using Lines = std::vector<std::string>;

class RoutineTest : public EngineFixture {
 protected:
  Timeline& Make() { return scene->CreateObject("T").AddComponent<Timeline>(); }
};

TEST_F(RoutineTest, RunsAtOnceThenResumesInTheNextFramesRoutineStep) {
  Frames(1);
  Timeline& t = Make();
  t.StartRoutine(t.FrameSteps());
  // StartRoutine runs the body up to its first wait before returning, so this entry exists without
  // another frame.
  EXPECT_EQ(t.log, (Lines{"a@1"}));
  Frames(3);
  EXPECT_EQ(t.log, (Lines{"a@1", "b@2", "c@3"}));
  EXPECT_EQ(scene->Routines().Count(), 0u);
}

TEST_F(RoutineTest, ScaledWaitsStretchWithTimeScaleRealWaitsDoNot) {
  Timeline& t = Make();
  clock().SetTimeScale(0.2f);
  t.StartRoutine(t.Scaled(0.2f));   // 1 real second at 0.2
  t.StartRoutine(t.Real(0.2f));     // 0.2 real seconds
  // 0.2 real seconds are 12 frames, so after 11 neither wait is over.
  Frames(11);
  EXPECT_TRUE(t.log.empty());
  Frames(1);
  EXPECT_EQ(t.log, (Lines{"real@12"}));
  // Brings the count to 59, one frame short of the scaled wait's end.
  Frames(47);
  EXPECT_EQ(t.log.size(), 1u);
  Frames(1);
  EXPECT_EQ(t.log.back(), "scaled@60");
}

TEST_F(RoutineTest, ZeroTimeScaleFreezesScaledWaitsOnly) {
  Timeline& t = Make();
  clock().SetTimeScale(0.f);
  t.StartRoutine(t.Scaled(0.f));
  t.StartRoutine(t.Scaled(0.1f));
  t.StartRoutine(t.Real(0.1f));
  Frames(60);
  // The scaled 0.1 s wait never ends while time stands still; the real one ends after 6 frames.
  EXPECT_EQ(t.log, (Lines{"scaled@1", "real@6"})) << "a zero wait still lasts until the next frame";
}

TEST_F(RoutineTest, ChildRoutineRunsInsideItsParent) {
  Timeline& t = Make();
  t.StartRoutine(t.Parent());
  Frames(3);
  // The parent goes on in the same frame its child ends, and starts the second child there too:
  // three entries share frame 1.
  EXPECT_EQ(t.log, (Lines{"parent-start@0", "child-start@0", "child-end@1", "parent-after-child@1",
                          "child-start@1", "child-end@2", "parent-end@2"}));
}

TEST_F(RoutineTest, RoutinesEndWithDeactivationAndDestruction) {
  Timeline& t = Make();
  t.StartRoutine(t.Forever());
  Frames(12);
  EXPECT_EQ(t.log, (Lines{"tick@12"}));
  t.Object().SetActive(false);
  // Deactivation removes the routine at once, with no frame in between.
  EXPECT_EQ(scene->Routines().Count(), 0u);
  t.Object().SetActive(true);
  // A revived routine would have ticked twice in 30 frames.
  Frames(30);
  EXPECT_EQ(t.log.size(), 1u) << "reactivation does not bring a routine back";

  EXPECT_FALSE(t.StartRoutine(t.Forever()).id == 0);
  scene->Destroy(t.Object());
  Frames(1);
  EXPECT_EQ(scene->Routines().Count(), 0u);
}

TEST_F(RoutineTest, RoutineThatDeactivatesItsOwnObjectEndsSafely) {
  Timeline& t = Make();
  t.StartRoutine(t.DeactivateSelf());
  Frames(3);
  EXPECT_EQ(t.log, (Lines{"after-deactivate@1"}));
  EXPECT_EQ(scene->Routines().Count(), 0u);
}

TEST_F(RoutineTest, StopEndsOneRoutineAndStartOnInactiveObjectIsRefused) {
  Timeline& t = Make();
  RoutineHandle a = t.StartRoutine(t.Forever());
  t.StartRoutine(t.Scaled(0.5f));
  t.StopRoutine(a);
  EXPECT_FALSE(scene->Routines().IsRunning(a));
  Frames(30);
  // Had the stopped routine kept running, ticks would appear at frames 12 and 24.
  EXPECT_EQ(t.log, (Lines{"scaled@30"}));

  t.Object().SetActive(false);
  LogCapture logs;
  // An id of 0 means that no routine was started.
  EXPECT_EQ(t.StartRoutine(t.Scaled(0.1f)).id, 0u);
  EXPECT_TRUE(logs.Contains("inactive"));
}

}  // namespace
