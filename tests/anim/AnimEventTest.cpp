/*
 * Checks when animation events fire, in what order and to whom, by stepping animators and
 * comparing what an EventProbe recorded. Most tests use Playing to put a one-state animator and a
 * probe on a new object, run frames of known length and compare entries of the form
 * "name(arg)@frame". The frame number in an entry is the frame whose step passed the event's time.
 * The last two tests use receivers of their own that change state machines or the scene while the
 * step is running.
 */
#include "AnimFixture.h"

using namespace platform;
using Lines = std::vector<std::string>;

namespace {

// The scene owns the objects made here, and the fixture keeps a plain pointer to the latest probe.
class AnimEventTest : public AnimFixture {
 protected:
  // An animator playing `clip` in its only state, beside an EventProbe.
  Animator& Playing(std::shared_ptr<const Clip> clip) {
    // Each call makes another object named "Fighter" and points `probe` at the new one, so a test
    // that needs an earlier probe has to keep its own pointer.
    SceneObject& o = scene->CreateObject("Fighter");
    probe = &o.AddComponent<EventProbe>();
    auto controller = MakeController({.layers = {{.states = {{.name = "Only", .clip = std::move(clip)}}}}});
    return o.AddComponent<Animator>(controller);
  }
  EventProbe* probe = nullptr;
};

TEST_F(AnimEventTest, EachEventFiresOnceInTheFrameItsTimeIsPassed) {
  // At 1/60 s a frame, time t is passed in frame ceil(60 t); an event at 0 in the first step.
  Playing(Ramp("Combo", 1.f, false,
               {{.time = 0.f, .name = "Step"},
                {.time = 0.26f, .name = "Attack", .arg = std::string("Melee")},
                {.time = 0.51f, .name = "PunchFx", .arg = 2},
                {.time = 1.f, .name = "PlayRandomAnimation"}}));
  // Twice the clip's length. 0.26 s is 15.6 frames and so falls in frame 16; 0.51 s is 30.6 frames
  // and falls in frame 31.
  Frames(120);
  EXPECT_EQ(probe->got, (Lines{"Step()@1", "Attack(Melee)@16", "PunchFx(2)@31", "PlayRandomAnimation()@60"}))
      << "a one-shot's events fire once, even though the state sits past its end";
}

TEST_F(AnimEventTest, EventsPassedInOneLongStepFireInTimeOrder) {
  // The events are listed out of time order on purpose, with two at 0.2, so both the sorting and
  // the order among equal times show in the result.
  Playing(Ramp("Combo", 1.f, false,
               {{.time = 0.2f, .name = "PunchFx", .arg = 2},
                {.time = 0.1f, .name = "PunchFx", .arg = 1},
                {.time = 0.2f, .name = "Attack", .arg = std::string("second at 0.2")}}));
  // Ends at 0.05, before the first event, so the three events all fall into the second step.
  Frames(1, 0.05);
  Frames(1, 0.3);  // covers 0.05 .. 0.35
  EXPECT_EQ(probe->got, (Lines{"PunchFx(1)@2", "PunchFx(2)@2", "Attack(second at 0.2)@2"}))
      << "by time, and events at one time in the order given";
}

TEST_F(AnimEventTest, LoopingClipFiresItsEventsOnEveryPassIncludingAcrossTheWrap) {
  // With a length of 0.5 the event at 0 comes due at 0, 0.5 and 1.0, and the one at 0.45 at 0.45
  // and 0.95. The fourth step, 0.55 to 0.85, passes none of these, so no entry carries @4.
  Playing(Ramp("Walk", 0.5f, true, {{.time = 0.f, .name = "PunchFx", .arg = 0}, {.time = 0.45f, .name = "PunchFx", .arg = 1}}));
  Frames(1, 0.1);   // 0 .. 0.1: the event at 0 as the state starts
  Frames(1, 0.3);   // .. 0.4
  Frames(1, 0.15);  // .. 0.55: wraps, passing 0.45 then the next pass's 0
  Frames(1, 0.3);   // .. 0.85
  Frames(1, 0.25);  // .. 1.1: 0.95 then 1.0
  EXPECT_EQ(probe->got, (Lines{"PunchFx(0)@1", "PunchFx(1)@3", "PunchFx(0)@3", "PunchFx(1)@5", "PunchFx(0)@5"}));
}

TEST_F(AnimEventTest, SlowMotionDelaysEventsInRealTime) {
  // Returns the number of frames until the event arrives. The cap of 600 frames ends the loop if
  // it does not come, and the comparison then fails instead of hanging.
  const auto attackAt = [&](float timeScale) {
    clock().SetTimeScale(timeScale);
    Animator& a = Playing(Ramp("Strike", 1.f, false, {{.time = 0.255f, .name = "Attack", .arg = std::string("x")}}));
    const auto start = clock().FrameCount();
    while (probe->got.empty() && clock().FrameCount() < start + 600) Frames(1);
    // Takes this run's fighter out of play before the next run makes its own.
    a.Object().SetActive(false);
    return clock().FrameCount() - start;
  };
  // 0.255 s is 15.3 frames, rounded up to 16. At scale 0.2 it takes 1.275 s, or 76.5 frames,
  // rounded up to 77. Both lie clear of a frame boundary, so small rounding errors do not change
  // the counts.
  EXPECT_EQ(attackAt(1.f), 16u) << "0.255 s of game time at 1/60 s a frame";
  EXPECT_EQ(attackAt(0.2f), 77u) << "five times as many real frames at time scale 0.2";
}

TEST_F(AnimEventTest, ArgumentsReachEveryRegisteredReceiverOfTheObject) {
  Animator& a = Playing(Ramp("Strike", 1.f, false,
                             {{.time = 0.1f, .name = "Attack", .arg = std::string("Melee")},
                              {.time = 0.2f, .name = "PunchFx", .arg = 3},
                              {.time = 0.3f, .name = "Attack"}}));
  // This probe joins after the animator was added and still gets the same calls, so receivers need
  // not be present when the animator is made.
  EventProbe& second = a.Object().AddComponent<EventProbe>();
  Frames(30);
  EXPECT_EQ(probe->got, (Lines{"Attack(Melee)@6", "PunchFx(3)@12", "Attack()@18"})) << "no argument reads as \"\"";
  EXPECT_EQ(second.got, probe->got);
}

TEST_F(AnimEventTest, EventWithoutReceiverIsLoggedOncePerObjectAndName) {
  LogCapture log;
  Animator& a = Playing(Ramp("Loop", 0.25f, true, {{.time = 0.1f, .name = "Footstep"}, {.time = 0.2f, .name = "Footstep"}}));
  // One second is four passes of the 0.25 s clip with two events in each.
  Frames(60);  // eight events
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(log.Contains("animation event 'Footstep' of clip 'Loop' on 'Fighter' has no receiver"));
  // The second object shares the clip and the name "Fighter", so its new line shows that logging
  // goes by object, not by object name. The first one keeps looping and adds nothing more.
  Playing(a.Controller()->Layers()[0].states[0].clip);
  Frames(30);
  EXPECT_EQ(log.Lines().size(), 2u) << "another object logs its own line";
}

TEST_F(AnimEventTest, ReceiverMayChangeTheStateMachineFromInsideTheEvent) {
  // The move clips chain the combo: an event sets the next move, which the next step takes.
  class Chain : public Component {
   public:
    Chain() { RegisterCall("PlayRandomAnimation", &Chain::Next); }
    void Next() {
      auto& anim = *Object().GetComponent<Animator>();
      // The number is raised before the jump to Wait, so the next step finds the condition of the
      // following move already true: 1 becomes 2, and Wait leads to Move2.
      anim.SetInteger(AnimParamId("StateID"), anim.GetInteger(AnimParamId("StateID")) + 1);
      anim.Play("Wait");
    }
  };
  const auto move = [&](const char* name) {
    return Ramp(name, 0.25f, false, {{.time = 0.2f, .name = "PlayRandomAnimation"}});
  };
  auto controller = MakeController(
      {.parameters = {{.name = "StateID", .type = AnimParamType::Int}},
       .layers = {{.states = {{.name = "Wait"}, {.name = "Move1", .clip = move("M1")}, {.name = "Move2", .clip = move("M2")}},
                   .transitions = {{.from = "Wait", .to = "Move1", .conditions = {{"StateID", AnimConditionMode::Equals, 1}}},
                                   {.from = "Wait", .to = "Move2", .conditions = {{"StateID", AnimConditionMode::Equals, 2}}}}}}});
  SceneObject& o = scene->CreateObject("Player");
  o.AddComponent<Chain>();
  Animator& a = o.AddComponent<Animator>(controller);
  a.SetInteger(AnimParamId("StateID"), 1);
  // The first step takes the transition from Wait to Move1, as StateID is already 1.
  Frames(1);
  EXPECT_TRUE(a.CurrentStateIsNamed(0, "Move1"));
  Frames(12);  // Move1 reaches 0.2: its event moves on to 2 and back to Wait
  EXPECT_TRUE(a.CurrentStateIsNamed(0, "Wait"));
  // Wait lasts until this frame: a Play made inside an event is not followed by a transition in
  // the same step.
  Frames(1);
  EXPECT_TRUE(a.CurrentStateIsNamed(0, "Move2"));
  EXPECT_EQ(a.GetInteger(AnimParamId("StateID")), 2);
}

TEST_F(AnimEventTest, ReceiversMayDisableOrAddAnimatorsDuringTheStep) {
  // "Spawn" on A disables B (stepped after A), makes C, and destroys A's object.
  class Spawner : public Component {
   public:
    Spawner() { RegisterCall("Spawn", &Spawner::Spawn); }
    void Spawn() {
      other->SetEnabled(false);
      SceneObject& c = GetScene().CreateObject("C");
      *made = &c.AddComponent<EventProbe>();  // this component is gone by the frame's end
      c.AddComponent<Animator>(controller);
      GetScene().Destroy(Object());
    }
    Animator* other = nullptr;
    std::shared_ptr<const AnimatorController> controller;
    // Points at a variable of the test, so the new probe can still be reached once the spawner has
    // been destroyed.
    EventProbe** made = nullptr;
  };
  auto stepAtStart = Ramp("Start", 1.f, false, {{.time = 0.f, .name = "Step"}});
  // A's animator is added before B's, which gives it the earlier turn in the step; disabling B
  // from A's event depends on that.
  SceneObject& a = scene->CreateObject("A");
  Spawner& spawner = a.AddComponent<Spawner>();
  a.AddComponent<Animator>(MakeController(
      {.layers = {{.states = {{.name = "S", .clip = Ramp("Go", 1.f, false, {{.time = 0.f, .name = "Spawn"}})}}}}}));
  Animator& b = Playing(stepAtStart);
  EventProbe* made = nullptr;
  // The wiring has to be done before the first frame, because "Spawn" sits at time 0 and fires in
  // the first step.
  spawner.other = &b;
  spawner.controller = b.Controller();
  spawner.made = &made;

  Frames(1);
  EXPECT_TRUE(probe->got.empty()) << "B was disabled before its turn in this step";
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->got.empty()) << "C, made during the step, is stepped from the next frame";
  EXPECT_EQ(scene->Find("A"), nullptr);
  Frames(1);
  EXPECT_EQ(made->got, (Lines{"Step()@2"}));
  b.SetEnabled(true);
  Frames(1);
  EXPECT_EQ(probe->got, (Lines{"Step()@3"})) << "B kept its state: its start event is still to come";
}

}  // namespace
