/*
 * Drives Animator components through whole frames and checks which state they are in, how far it
 * has played and where the object ends up. A scene test builds a controller definition, puts an
 * Animator with it on a new object through Make, sets parameters, lets Frames run the steps and
 * reads the result. A parameter change moves the state at the next step, whereas Play moves it at
 * once. Expected times count frames of 1/60 s. The closing tests step no frames: they hand
 * definitions to Ctl::Create, or names to AnimParamId, and check the error text or the number.
 */
#include <functional>

#include "AnimFixture.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/core/Assert.h"

using namespace platform;
using Mode = AnimConditionMode;
using Kind = AnimParamType;
using Ctl = AnimatorController;

namespace {

// Parameters are addressed by a hash of their name, worked out here at compile time. The spelling
// and case must match the names declared in Fighter(), since a different spelling is an unknown
// parameter that is ignored and logged.
constexpr int kMove = AnimParamId("Move");
constexpr int kHitA = AnimParamId("HitA");
constexpr int kDead = AnimParamId("Dead");

class AnimatorTest : public AnimFixture {
 protected:
  // Each call creates a new object, so a test may run several animators side by side. They can
  // share a name; tests keep the returned reference instead of looking the object up. `probe`
  // follows the newest object only.
  Animator& Make(std::shared_ptr<const Ctl> controller, const char* name = "Fighter") {
    SceneObject& o = scene->CreateObject(name);
    probe = &o.AddComponent<EventProbe>();
    return o.AddComponent<Animator>(std::move(controller));
  }
  // Idle (1 s loop), Run (1 s loop), Hit (0.5 s, back to Idle at its end), Dead (1 s).
  std::shared_ptr<const Ctl> Fighter(bool deadRestarts = false) {
    // A parameter without a type is a bool and a condition without a mode asks for true. No
    // default state is named, so the first one listed, Idle, is where an animator starts. "*"
    // leaves from whatever state is current. Hit returns on exit time 1, the end of its 0.5 s
    // clip, which is 30 frames after it was entered. Dead has no transition of its own leading
    // out.
    return MakeController(
        {.name = "Fighter",
         .parameters = {{.name = "Move"}, {.name = "HitA", .type = Kind::Trigger}, {.name = "Dead"}},
         .layers = {{.name = "Base",
                     .states = {{.name = "Idle", .clip = Ramp("IdleClip", 1.f, true)},
                                {.name = "Run", .clip = Ramp("RunClip", 1.f, true)},
                                {.name = "Hit", .clip = Ramp("HitClip", 0.5f)},
                                {.name = "Dead", .clip = Ramp("DeadClip", 1.f)}},
                     .transitions = {
                         {.from = "*", .to = "Dead", .conditions = {{"Dead"}}, .canTransitionToSelf = deadRestarts},
                         {.from = "Idle", .to = "Run", .conditions = {{"Move"}}},
                         {.from = "Run", .to = "Idle", .conditions = {{"Move", Mode::False}}},
                         {.from = "Idle", .to = "Hit", .conditions = {{"HitA"}}},
                         {.from = "Hit", .to = "Idle", .exitTime = 1.f},
                     }}}});
  }
  EventProbe* probe = nullptr;
};

// One transition Idle -> Target under one condition; the parameter starts at `initial`
// (which never meets the condition) and is then given a value.
struct ConditionCase {
  const char* label;
  Kind kind;
  Mode mode;
  // Compared with the value for the number modes; the bool and trigger rows pass 0 because True
  // and False have nothing to compare with.
  float threshold;
  // Feeds all three typed defaults of the parameter: 3 becomes true, 3 and 3.f, and the kind
  // decides which one counts. Rows whose condition would hold at 0 need another start, such as 3
  // for "not equals 3" or 1 for "less 0.5".
  float initial;
  // Receives the animator and the id of the parameter under test, and runs between the first and
  // the second step.
  std::function<void(Animator&, int)> set;
  bool taken;
};

TEST_F(AnimatorTest, ConditionsOnEachKindOfParameter) {
  // Each helper binds a value and returns a setter with the signature of ConditionCase::set, so a
  // row can say setInt(3). The inner lambda holds the value by copy because it is called long
  // after the helper has returned.
  const auto setBool = [](bool v) { return [v](Animator& a, int id) { a.SetBool(id, v); }; };
  const auto setInt = [](int v) { return [v](Animator& a, int id) { a.SetInteger(id, v); }; };
  const auto setFloat = [](float v) { return [v](Animator& a, int id) { a.SetFloat(id, v); }; };
  const auto nothing = [](Animator&, int) {};
  // The rows sit on both sides of each limit to pin the comparisons as strict: "greater 2" refuses
  // 2 and takes 3, "less 0" refuses 0 and takes -1. 0.5 is exact in binary, so the equal case for
  // floats is not blurred by rounding.
  const ConditionCase cases[] = {
      {"bool true, set", Kind::Bool, Mode::True, 0, 0, setBool(true), true},
      {"bool true, clear", Kind::Bool, Mode::True, 0, 0, setBool(false), false},
      {"bool false, clear", Kind::Bool, Mode::False, 0, 1, setBool(false), true},
      {"bool false, set", Kind::Bool, Mode::False, 0, 1, setBool(true), false},
      {"int equals 3, is 3", Kind::Int, Mode::Equals, 3, 0, setInt(3), true},
      {"int equals 3, is 4", Kind::Int, Mode::Equals, 3, 0, setInt(4), false},
      {"int not equals 3, is 3", Kind::Int, Mode::NotEquals, 3, 3, setInt(3), false},
      {"int not equals 3, is 9", Kind::Int, Mode::NotEquals, 3, 3, setInt(9), true},
      {"int greater 2, is 2", Kind::Int, Mode::Greater, 2, 0, setInt(2), false},
      {"int greater 2, is 3", Kind::Int, Mode::Greater, 2, 0, setInt(3), true},
      {"int less 0, is 0", Kind::Int, Mode::Less, 0, 0, setInt(0), false},
      {"int less 0, is -1", Kind::Int, Mode::Less, 0, 0, setInt(-1), true},
      {"float greater 0.5, is 0.5", Kind::Float, Mode::Greater, 0.5f, 0, setFloat(0.5f), false},
      {"float greater 0.5, is 0.51", Kind::Float, Mode::Greater, 0.5f, 0, setFloat(0.51f), true},
      {"float less 0.5, is 0.49", Kind::Float, Mode::Less, 0.5f, 1, setFloat(0.49f), true},
      {"trigger, set", Kind::Trigger, Mode::True, 0, 0, [](Animator& a, int id) { a.SetTrigger(id); }, true},
      {"trigger, never set", Kind::Trigger, Mode::True, 0, 0, nothing, false},
      {"trigger, set then reset", Kind::Trigger, Mode::True, 0, 0,
       [](Animator& a, int id) {
         // Both calls fall before the next step, so the step finds the trigger already cleared and
         // must not take the transition.
         a.SetTrigger(id);
         a.ResetTrigger(id);
       },
       false},
  };
  for (const ConditionCase& c : cases) {
    SCOPED_TRACE(c.label);
    // The controller is rebuilt for each row because the kind, the default and the condition are
    // part of its definition. Neither state has a clip; transitions must work without one.
    auto controller = MakeController(
        {.name = c.label,
         .parameters = {{.name = "P",
                         .type = c.kind,
                         .defaultBool = c.initial != 0,
                         .defaultInt = static_cast<int>(c.initial),
                         .defaultFloat = c.initial}},
         .layers = {{.states = {{.name = "Idle"}, {.name = "Target"}},
                     .transitions = {{.from = "Idle", .to = "Target", .conditions = {{"P", c.mode, c.threshold}}}}}}});
    Animator& a = Make(controller);
    // A step on the default value alone has to leave the animator in Idle. Without this check a
    // Target reached too early would pass for a transition caused by the setter.
    Frames(1);
    ASSERT_TRUE(a.CurrentStateIsNamed(0, "Idle")) << "the parameter's default takes no transition";
    c.set(a, AnimParamId("P"));
    // The transition has no duration, so one step is enough to make Target the current state.
    Frames(1);
    EXPECT_EQ(a.CurrentStateIsNamed(0, "Target"), c.taken);
  }
}

TEST_F(AnimatorTest, AllConditionsOfATransitionMustHold) {
  auto controller = MakeController(
      {.parameters = {{.name = "IsFighting"}, {.name = "StateID", .type = Kind::Int}},
       .layers = {{.states = {{.name = "Idle"}, {.name = "Move3"}},
                   .transitions = {{.from = "Idle",
                                    .to = "Move3",
                                    .conditions = {{"IsFighting"}, {"StateID", Mode::Equals, 3}}}}}}});
  Animator& a = Make(controller);
  // Meets one of the two conditions and leaves IsFighting at its default of false. Three steps
  // show that a single match is not enough, however long it lasts.
  a.SetInteger(AnimParamId("StateID"), 3);
  Frames(3);
  EXPECT_TRUE(a.CurrentStateIsNamed(0, "Idle"));
  a.SetBool(AnimParamId("IsFighting"), true);
  Frames(1);
  EXPECT_TRUE(a.CurrentStateIsNamed(0, "Move3"));
}

TEST_F(AnimatorTest, TriggerIsConsumedByTheTransitionThatTakesIt) {
  Animator& a = Make(Fighter());
  // Both calls come before a step. A trigger is a flag and not a counter, so the second call adds
  // nothing that could cause another hit later.
  a.SetTrigger(kHitA);
  a.SetTrigger(kHitA);  // setting twice is still one hit
  Frames(1);
  EXPECT_TRUE(a.CurrentStateIsNamed(0, "Hit"));
  EXPECT_FALSE(a.GetBool(kHitA)) << "taking the transition resets the trigger";
  // Hit was entered at time 0 in the previous step, so 30 frames of 1/60 s bring it to 0.5 s and
  // its exit time.
  Frames(30);  // Hit lasts 0.5 s, then back to Idle
  EXPECT_TRUE(a.CurrentStateIsNamed(0, "Idle"));
  // Twice the length of Hit: a second hit left over from the double SetTrigger would have to start
  // in here.
  Frames(60);
  EXPECT_TRUE(a.CurrentStateIsNamed(0, "Idle")) << "one trigger, one hit reaction";

  // Set where nothing uses it, a trigger waits until a state that uses it is reached.
  a.SetTrigger(kHitA);
  Frames(1);
  // The animator is already in Hit, and no transition out of Hit reads this trigger, so it stays
  // set.
  a.SetTrigger(kHitA);
  Frames(10);
  EXPECT_TRUE(a.CurrentStateIsNamed(0, "Hit"));
  EXPECT_TRUE(a.GetBool(kHitA));
  // Hit has played 10 of its 30 frames. Twenty more return it to Idle, and the 21st step takes the
  // waiting trigger and enters Hit again, which also clears it.
  Frames(21);
  EXPECT_TRUE(a.CurrentStateIsNamed(0, "Hit")) << "back in Idle, the waiting trigger hits at once";
  EXPECT_FALSE(a.GetBool(kHitA));
}

TEST_F(AnimatorTest, AnyStateTransitionLeavesEveryStateAndRestartsItselfOnlyWhenAllowed) {
  for (const bool restarts : {false, true}) {
    SCOPED_TRACE(restarts ? "may restart" : "may not restart");
    Animator& idle = Make(Fighter(restarts));
    Animator& running = Make(Fighter(restarts));
    // Puts the second animator into Run, so that the any-state transition is tried from two
    // different states in the same frame.
    running.SetBool(kMove, true);
    Frames(5);
    ASSERT_TRUE(running.CurrentStateIsNamed(0, "Run"));
    idle.SetBool(kDead, true);
    running.SetBool(kDead, true);
    Frames(1);
    EXPECT_TRUE(idle.CurrentStateIsNamed(0, "Dead"));
    EXPECT_TRUE(running.CurrentStateIsNamed(0, "Dead"));
    // Dead was entered at time 0 one step ago and its parameter stays true. If the state may not
    // re-enter itself, 30 frames take the 1 s clip to 0.5; if it may, each step starts it over and
    // the time reads 0.
    Frames(30);
    const float t = idle.CurrentStateInfo(0).normalizedTime;
    if (restarts)
      EXPECT_FLOAT_EQ(t, 0.f) << "re-entered in every step while Dead holds";
    else
      EXPECT_NEAR(t, 0.5f, 1e-4f) << "the fall plays on while Dead stays true";
  }
}

TEST_F(AnimatorTest, PlayEntersAStateAtTheGivenTimeAndRestartsTheCurrentOne) {
  Animator& a = Make(Fighter());
  Frames(30);
  EXPECT_NEAR(a.CurrentStateInfo(0).normalizedTime, 0.5f, 1e-4f);
  // Idle is already current, so this must restart it from 0.5 and not be skipped as a change to
  // the same state.
  EXPECT_TRUE(a.Play("Idle", 0, 0.f));
  EXPECT_FLOAT_EQ(a.CurrentStateInfo(0).normalizedTime, 0.f) << "at once, not at the next step";
  Frames(1);
  EXPECT_NEAR(a.CurrentStateInfo(0).normalizedTime, 1.f / 60, 1e-5f) << "Play in a frame advances in that frame";
  EXPECT_NEAR(X(a.Object()), 1.f / 60, 1e-5f);

  // The Dead parameter is still false: Play enters a state directly, without asking the
  // transitions.
  EXPECT_TRUE(a.Play("Dead", 0, 0.5f));
  EXPECT_TRUE(a.CurrentStateIsNamed(0, "Dead"));
  EXPECT_FLOAT_EQ(a.CurrentStateInfo(0).normalizedTime, 0.5f);

  LogCapture log;
  EXPECT_FALSE(a.Play("Nowhere"));
  EXPECT_FALSE(a.Play("Nowhere"));
  // The controller has a single layer, so index 3 does not exist. This is the second distinct
  // fault; the repeated "Nowhere" above adds no line, which gives two lines for three failed
  // calls.
  EXPECT_FALSE(a.Play("Idle", 3));
  EXPECT_TRUE(a.CurrentStateIsNamed(0, "Dead")) << "a failed Play changes nothing";
  EXPECT_EQ(log.Lines().size(), 2u) << "each fault is logged once";
  EXPECT_TRUE(log.Contains("no state 'Nowhere'"));
}

TEST_F(AnimatorTest, CurrentStateNameTestIsExactAndHoldsThroughACrossFade) {
  auto controller = MakeController(
      {.parameters = {{.name = "IsFighting"}},
       .layers = {{.states = {{.name = "Idle", .clip = Ramp("IdleClip", 1.f, true)},
                              {.name = "Attack", .clip = Ramp("AttackClip", 1.f)}},
                   .transitions = {{.from = "Idle", .to = "Attack", .conditions = {{"IsFighting"}}, .duration = 0.25f},
                                   {.from = "Attack", .to = "Idle", .exitTime = 1.f}}}}});
  Animator& a = Make(controller);
  Frames(1);
  EXPECT_TRUE(a.CurrentStateIsNamed(0, "Idle"));
  // The name has to match in case and length: neither a lower-case first letter nor a trailing
  // space is forgiven.
  EXPECT_FALSE(a.CurrentStateIsNamed(0, "idle"));
  EXPECT_FALSE(a.CurrentStateIsNamed(0, "Idle "));
  a.SetBool(AnimParamId("IsFighting"), true);
  // This step begins the fade of 0.25 s, which is 15 frames. The 14 frames below leave it one
  // short, at 14/60 s, and the next one completes it.
  Frames(1);
  ASSERT_TRUE(a.IsInTransition(0));
  EXPECT_TRUE(a.CurrentStateIsNamed(0, "Idle")) << "the state being left stays current while it fades";
  // Asserted first because the next line dereferences the optional, which would be undefined if it
  // were empty.
  ASSERT_TRUE(a.NextStateInfo(0).has_value());
  EXPECT_TRUE(a.NextStateInfo(0)->IsName("Attack"));
  Frames(14);
  EXPECT_TRUE(a.CurrentStateIsNamed(0, "Idle"));
  Frames(1);  // 0.25 s of fade have passed
  EXPECT_FALSE(a.IsInTransition(0));
  EXPECT_TRUE(a.CurrentStateIsNamed(0, "Attack"));
  EXPECT_NEAR(a.CurrentStateInfo(0).normalizedTime, 0.25f, 1e-4f) << "the destination played during the fade";
}

TEST_F(AnimatorTest, CrossFadeBlendsThePosesOfBothStates) {
  // Builds a clip with a constant pose: its single key holds for the whole length. The yaw is nine
  // times x, so x = 10 goes with 90 degrees. As neither pose moves by itself, what the test
  // measures comes from the fade weight alone.
  const auto still = [&](const char* name, float x) {
    return MakeClip({.name = name,
                     .length = 1.f,
                     .loop = true,
                     .tracks = {ClipTrack::LocalPosition("", {{0.f, {x, 0, 0}}}),
                                ClipTrack::LocalEulerAngles("", {{0.f, {0, x * 9.f, 0}}})}});
  };
  auto controller = MakeController(
      {.parameters = {{.name = "Move"}},
       .layers = {{.states = {{.name = "Idle", .clip = still("At0", 0.f)}, {.name = "Run", .clip = still("At10", 10.f)}},
                   .transitions = {{.from = "Idle", .to = "Run", .conditions = {{"Move"}}, .duration = 0.5f}}}}});
  Animator& a = Make(controller);
  Frames(1);
  a.SetBool(kMove, true);
  Frames(1);
  EXPECT_NEAR(X(a.Object()), 0.f, 1e-5f) << "weight 0 in the step the fade begins";
  // 15 of the fade's 30 frames give weight 0.5, so x is half of 10 and the yaw half of 90 degrees.
  Frames(15);
  EXPECT_NEAR(X(a.Object()), 5.f, 1e-3f);
  EXPECT_NEAR(a.Object().GetTransform().LocalEulerAngles().y, 45.f, 0.05f) << "rotations slerp";
  // Completes the 30 frames. Run is now the current state and x is its own 10, with nothing of
  // Idle left in it.
  Frames(15);
  EXPECT_NEAR(X(a.Object()), 10.f, 1e-5f);
  EXPECT_TRUE(a.CurrentStateIsNamed(0, "Run"));
}

TEST_F(AnimatorTest, ExitTimeOfAOneShotAndOfALoop) {
  auto controller = MakeController(
      {.parameters = {{.name = "Go"}},
       .layers = {{.states = {{.name = "Strike", .clip = Ramp("StrikeClip", 0.5f)},
                              {.name = "Idle", .clip = Ramp("IdleClip", 1.f, true)},
                              {.name = "Out"}},
                   .transitions = {{.from = "Strike", .to = "Idle", .exitTime = 1.f},
                                   {.from = "Idle", .to = "Out", .conditions = {{"Go"}}, .exitTime = 0.5f}}}}});
  Animator& a = Make(controller);
  // 29 frames make 0.483 s, just short of the end of the 0.5 s clip. The next frame has to count
  // as reaching it although the steps of 1/60 s are not exact in binary; falling short by rounding
  // would cost an extra frame.
  Frames(29);
  EXPECT_TRUE(a.CurrentStateIsNamed(0, "Strike"));
  Frames(1);
  EXPECT_TRUE(a.CurrentStateIsNamed(0, "Idle")) << "a 0.5 s one-shot ends after exactly 30 frames";
  // The exit point at 0.5 went by while Go was still false, so that chance is lost. Setting Go at
  // 0.6 must wait for the same point in the next loop, at 1.5, which is 90 frames after Idle was
  // entered: 36 here, then 53 and 1.
  Frames(36);  // Idle at 0.6: past this loop's exit point
  a.SetBool(AnimParamId("Go"), true);
  Frames(53);  // Idle at 1.483
  EXPECT_TRUE(a.CurrentStateIsNamed(0, "Idle")) << "a loop leaves only as it passes its exit point";
  Frames(1);  // Idle at 1.5
  EXPECT_TRUE(a.CurrentStateIsNamed(0, "Out"));
}

TEST_F(AnimatorTest, DisabledAnimatorHoldsItsStateAndTime) {
  Animator& a = Make(Fighter());
  // 12 frames take the 1 s Idle clip to 0.2, the time that must still be there after the 30
  // disabled frames.
  Frames(12);
  a.SetEnabled(false);
  a.SetBool(kMove, true);
  Frames(30);
  EXPECT_TRUE(a.CurrentStateIsNamed(0, "Idle")) << "no transitions while disabled";
  EXPECT_NEAR(a.CurrentStateInfo(0).normalizedTime, 0.2f, 1e-4f) << "no time passes while disabled";
  EXPECT_TRUE(a.GetBool(kMove)) << "parameters are still taken";
  // The object is switched off before the component is switched on, so the following frames test
  // an enabled animator on an inactive object and not a disabled one again.
  a.Object().SetActive(false);
  a.SetEnabled(true);
  Frames(30);
  EXPECT_TRUE(a.CurrentStateIsNamed(0, "Idle")) << "nor on an inactive object";
  a.Object().SetActive(true);
  // Move was set while the animator was disabled; the first step it gets acts on that stored
  // value.
  Frames(1);
  EXPECT_TRUE(a.CurrentStateIsNamed(0, "Run"));
}

TEST_F(AnimatorTest, SpeedAndTimeScaleBothScaleTheStep) {
  Animator& a = Make(Fighter());
  Animator& b = Make(Fighter());
  b.speed = 2.f;
  clock().SetTimeScale(0.5f);
  // 30 frames are 0.5 s, and the time scale halves them to 0.25 s. The animator with speed 2
  // doubles that back to 0.5 s, so the two factors multiply.
  Frames(30);
  EXPECT_NEAR(a.CurrentStateInfo(0).normalizedTime, 0.25f, 1e-4f);
  EXPECT_NEAR(b.CurrentStateInfo(0).normalizedTime, 0.5f, 1e-4f);
  // A scale of zero still lets frames run, but with steps of no length, so the time must stay
  // where it was.
  clock().SetTimeScale(0.f);
  Frames(30);
  EXPECT_NEAR(a.CurrentStateInfo(0).normalizedTime, 0.25f, 1e-4f);
}

TEST_F(AnimatorTest, UpperLayerOverridesByItsWeight) {
  // The upper layer starts in a state without a clip, so its weight of 0.5 has nothing to blend in
  // until Raise is played. Raise has one key, which keeps x at 10.
  auto controller = MakeController(
      {.layers = {{.name = "Base", .states = {{.name = "Idle", .clip = Ramp("Base", 1.f, true)}}},
                  {.name = "Arms",
                   .defaultWeight = 0.5f,
                   .states = {{.name = "Empty"},
                              {.name = "Raise",
                               .clip = MakeClip({.name = "Raise",
                                                 .tracks = {ClipTrack::LocalPosition("", {{0.f, {10, 0, 0}}})}})}}}}});
  Animator& a = Make(controller);
  Frames(30);
  EXPECT_NEAR(X(a.Object()), 0.5f, 1e-4f) << "an empty state on top poses nothing";
  ASSERT_TRUE(a.Play("Raise", 1));
  Frames(1);
  // The base layer goes on playing underneath: its x is 0.5 plus one frame, about 0.517. Half of
  // that and half of 10 come to about 5.258.
  EXPECT_NEAR(X(a.Object()), (0.5f + 1.f / 60 + 10.f) / 2, 1e-4f);
  // At weight 1 the layer replaces the pose below it for the property it animates, while the base
  // layer keeps its own current state.
  a.SetLayerWeight(1, 1.f);
  Frames(1);
  EXPECT_NEAR(X(a.Object()), 10.f, 1e-5f);
  EXPECT_TRUE(a.CurrentStateIsNamed(0, "Idle"));
  EXPECT_TRUE(a.CurrentStateIsNamed(1, "Raise"));
}

TEST_F(AnimatorTest, UnknownOrMistypedParametersAreIgnoredAndLoggedOnce) {
  Animator& a = Make(Fighter());
  LogCapture log;
  // Three faults in each of three frames make nine refused calls. They must leave three lines, so
  // that a fault repeated in every frame does not flood the log.
  for (int i = 0; i < 3; ++i) {
    a.SetBool(AnimParamId("move"), true);   // misspelt
    a.SetInteger(kMove, 1);                 // Move is a bool
    a.SetBool(kHitA, true);                 // a trigger is set with SetTrigger
    Frames(1);
  }
  // The count is taken before the getters below are called, so anything they might log is not
  // included.
  EXPECT_EQ(log.Lines().size(), 3u);
  EXPECT_TRUE(log.Contains("'Move' is a bool, not a int"));
  EXPECT_FALSE(a.GetBool(kMove));
  EXPECT_EQ(a.GetInteger(kMove), 0);
  EXPECT_TRUE(a.CurrentStateIsNamed(0, "Idle"));
  EXPECT_FALSE(a.HasParameter(AnimParamId("move")));
  EXPECT_TRUE(a.HasParameter(kMove));
}

TEST_F(AnimatorTest, CopyStartsFromTheDefaultsAndRunsOnItsOwn) {
  Animator& original = Make(Fighter());
  // The original is moved away from its defaults first: Move is true and, ten frames on, the state
  // is Run. Otherwise a copy that took over the running state could not be told from one that
  // started afresh.
  original.SetBool(kMove, true);
  original.speed = 0.5f;
  Frames(10);
  ASSERT_TRUE(original.CurrentStateIsNamed(0, "Run"));
  SceneObject& copyObject = scene->Instantiate(original.Object(), nullptr);
  Animator& copy = *copyObject.GetComponent<Animator>();
  EXPECT_EQ(copy.Controller(), original.Controller()) << "the controller is shared";
  // Speed is a setting of the component and goes with the copy, unlike the parameter values and
  // the current state.
  EXPECT_EQ(copy.speed, 0.5f);
  EXPECT_TRUE(copy.CurrentStateIsNamed(0, "Idle"));
  EXPECT_FALSE(copy.GetBool(kMove));
  // Sets the copy alone; the original staying in Run shows that the two share no parameter
  // storage.
  copy.SetBool(kDead, true);
  Frames(1);
  EXPECT_TRUE(copy.CurrentStateIsNamed(0, "Dead"));
  EXPECT_TRUE(original.CurrentStateIsNamed(0, "Run"));
}

TEST_F(AnimatorTest, SystemStepsInCreationOrderWhateverTheOrderOfEnabling) {
  std::vector<std::string> order;
  // Registers a call under the name of the clip's event, so the event appends its object's name to
  // the list. The list is borrowed from the test body, so events may fire only while that is
  // running.
  class Recorder : public Component {
   public:
    explicit Recorder(std::vector<std::string>* out) : out(out) { RegisterCall("Step", &Recorder::Step); }
    void Step() { out->push_back(Object().Name()); }
    std::vector<std::string>* out;
  };
  // The event lies at time 0, so the very first step of each animator fires it. One frame is
  // therefore enough to record the order.
  auto clip = Ramp("Tick", 1.f, false, {{.time = 0.f, .name = "Step"}});
  auto controller = MakeController({.layers = {{.states = {{.name = "Tick", .clip = clip}}}}});
  std::vector<Animator*> animators;
  for (const char* name : {"A", "B", "C"}) {
    SceneObject& o = scene->CreateObject(name);
    o.AddComponent<Recorder>(&order);
    animators.push_back(&o.AddComponent<Animator>(controller));
  }
  // Switches A and B off and then on again in the opposite order. A system that appended animators
  // as they are enabled would now step C, B, A.
  animators[0]->SetEnabled(false);
  animators[1]->SetEnabled(false);
  animators[1]->SetEnabled(true);
  animators[0]->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(order, (std::vector<std::string>{"A", "B", "C"}));
  // Off and on again must not leave an animator registered twice or not at all.
  EXPECT_EQ(scene->Service<AnimationSystem>().Count(), 3u);
}

// Controller definitions that must be refused, with the words the message must carry.
struct BadController {
  const char* label;
  Ctl::Def def;
  const char* says;
};

TEST_F(AnimatorTest, BadControllersAreRefusedWithAMessage) {
  // Makes one valid layer with states A and B around the given transitions, so that a refusal can
  // only come from the transition or from the parameters it names.
  const auto layer = [](std::vector<Ctl::Transition> transitions) {
    return std::vector<Ctl::Layer>{
        {.name = "L", .states = {{.name = "A"}, {.name = "B"}}, .transitions = std::move(transitions)}};
  };
  const std::vector<Ctl::Parameter> params = {{.name = "Flag"}, {.name = "Count", .type = Kind::Int}};
  // Each row breaks one rule and keeps the others. The rows with an unknown state, for example,
  // have an exit time, or they would also fail for having nothing to wait for. The name X is the
  // same throughout because the loop looks for it in the message.
  const BadController cases[] = {
      {"no layers", {.name = "X"}, "layer 0 is required"},
      {"no states", {.name = "X", .layers = {{.name = "L"}}}, "has no states"},
      {"two states of one name", {.name = "X", .layers = {{.states = {{.name = "A"}, {.name = "A"}}}}}, "two states named 'A'"},
      {"missing default", {.name = "X", .layers = {{.defaultState = "Z", .states = {{.name = "A"}}}}}, "default state 'Z'"},
      {"parameter twice", {.name = "X", .parameters = {{.name = "Flag"}, {.name = "Flag"}}, .layers = layer({})}, "declared twice"},
      {"unknown from", {.name = "X", .layers = layer({{.from = "Q", .to = "B", .exitTime = 1.f}})}, "no state 'Q' to leave"},
      {"unknown to", {.name = "X", .layers = layer({{.from = "A", .to = "Q", .exitTime = 1.f}})}, "no state 'Q' to enter"},
      {"nothing to wait for", {.name = "X", .layers = layer({{.from = "A", .to = "B"}})}, "needs a condition or an exit time"},
      {"unknown parameter", {.name = "X", .parameters = params, .layers = layer({{.from = "A", .to = "B", .conditions = {{"Flg"}}}})},
       "'Flg', which is not a parameter"},
      {"bool compared as a number",
       {.name = "X", .parameters = params, .layers = layer({{.from = "A", .to = "B", .conditions = {{"Flag", Mode::Equals, 1}}}})},
       "cannot be tested"},
      {"int tested as a bool",
       {.name = "X", .parameters = params, .layers = layer({{.from = "A", .to = "B", .conditions = {{"Count"}}}})},
       "cannot be tested"},
      {"int against a fraction",
       {.name = "X", .parameters = params, .layers = layer({{.from = "A", .to = "B", .conditions = {{"Count", Mode::Greater, 1.5f}}}})},
       "whole number"},
      {"negative duration",
       {.name = "X", .layers = layer({{.from = "A", .to = "B", .exitTime = 1.f, .duration = -1.f}})}, "duration"},
  };
  for (const BadController& c : cases) {
    SCOPED_TRACE(c.label);
    // A new capture for each case, so a message logged by an earlier one cannot satisfy the check.
    LogCapture log;
    auto r = Ctl::Create(c.def);
    EXPECT_FALSE(r.Ok());
    EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("AnimatorController 'X'"), std::string::npos) << r.error;
    EXPECT_TRUE(log.Contains(r.error)) << "the message also goes to the development log";
  }
}

TEST_F(AnimatorTest, ParameterNamesWithOneIdAssert) {
  // Two different names with the same 32-bit hash. The rest of the test depends on that, so a
  // change of hash function stops the build here.
  static_assert(AnimParamId("costarring") == AnimParamId("liquid"));
  std::vector<std::string> asserts;
  // The hook collects the messages and lets Create return, so its result can be checked too. It
  // refers to the local vector and must not outlive it.
  auto previous = Assert::SetHook([&](std::string_view message, const char*, int) { asserts.emplace_back(message); });
  LogCapture log;
  auto r = Ctl::Create({.name = "Clash",
                        .parameters = {{.name = "costarring"}, {.name = "liquid"}},
                        .layers = {{.states = {{.name = "A"}}}}});
  // Put back before the first ASSERT, which leaves the test on failure and would otherwise keep a
  // hook pointing at a dead vector.
  Assert::SetHook(previous);
  ASSERT_EQ(asserts.size(), 1u);
  EXPECT_NE(asserts[0].find("'costarring' and 'liquid'"), std::string::npos) << asserts[0];
  EXPECT_FALSE(r.Ok());
}

TEST(AnimParamIdTest, IsThirtyTwoBitFnv1aOfTheName) {
  // Reference values of 32-bit FNV-1a, read as two's-complement ints.
  EXPECT_EQ(static_cast<std::uint32_t>(AnimParamId("")), 0x811c9dc5u);
  EXPECT_EQ(static_cast<std::uint32_t>(AnimParamId("a")), 0xe40c292cu);
  EXPECT_EQ(static_cast<std::uint32_t>(AnimParamId("foobar")), 0xbf9cf968u);
  EXPECT_EQ(AnimParamId("Move"), 2133600820);
  // The top bit of this hash is set, so the int is negative. The sign of an id therefore says
  // nothing about whether it is valid.
  EXPECT_EQ(AnimParamId("StateID"), -1402977301);
  EXPECT_NE(AnimParamId("HitA"), AnimParamId("hitA")) << "names are case-sensitive";
}

}  // namespace
