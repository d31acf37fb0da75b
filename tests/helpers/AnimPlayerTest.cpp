/*
 * Checks how menu panels hand over to one another: a panel plays its clip backwards, is hidden,
 * and the next one is shown and opens forwards. Three panels are built with clips that move x by
 * clip time, so a panel's x tells where its clip stands. Tests call TogglePanel, step frames and
 * read visibility, x, and the speed and time of the clip's state. The hand-over is timed in scaled
 * seconds, so panel A's 0.5 s clip takes 30 frames at time scale 1.
 */
#include <gtest/gtest.h>

#include <string>

#include "anim/AnimFixture.h"
#include "helpers/AnimPlayer.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Clock.h"

using NALVEX::Helpers::AnimPlayer;
using platform::ClipPlayer;
using platform::SceneObject;

namespace {

constexpr float kOpenA = 0.5f;   // 30 frames at 1/60 s
constexpr float kOpenB = 0.25f;  // 15 frames
constexpr float kFrame = 1.f / 60.f;

// Menu panels as a scene sets them up: each with a clip player whose default clip moves the
// panel along x by its own clip time (x reads as where the clip is), and an AnimPlayer.
class AnimPlayerTest : public AnimFixture {
 protected:
  // The object is kept inactive while its components are added and wired, because activating it
  // plays the opening, which needs the clip and the anim pointer in place.
  AnimPlayer& Panel(const std::string& name, float length, bool shown) {
    SceneObject& object = scene->CreateObject(name);
    object.SetActive(false);
    auto& clips = object.AddComponent<ClipPlayer>();
    clips.clip = Ramp(name + "Open", length);
    auto& panel = object.AddComponent<AnimPlayer>();
    panel.anim = &clips;
    // The listener reads a and b through this when it fires, not when it is added, so it can be
    // registered before SetUp has assigned them. It records visibility at that instant to let a
    // test check the order of events.
    panel.OnAnimationComplete.AddListener([this, name] {
      ++completions;
      completedWith = name;
      seenAtCompletion = std::string(b->Object().ActiveSelf() ? "B shown" : "B hidden") +
                         (a->Object().ActiveSelf() ? ", A shown" : ", A hidden");
    });
    object.SetActive(shown);
    return panel;
  }
  void SetUp() override {
    AnimFixture::SetUp();
    a = &Panel("A", kOpenA, true);
    b = &Panel("B", kOpenB, false);
    c = &Panel("C", kOpenB, false);
    Frames(40);  // A has opened and stopped
  }
  platform::ClipState& StateOf(AnimPlayer& p) { return *p.anim->State(p.anim->clip->Name()); }
  bool Shown(const AnimPlayer& p) const { return p.Object().ActiveSelf(); }

  AnimPlayer* a = nullptr;
  AnimPlayer* b = nullptr;
  AnimPlayer* c = nullptr;
  int completions = 0;
  std::string completedWith;
  std::string seenAtCompletion;
};

TEST_F(AnimPlayerTest, ShowingPlaysTheOpeningForwardsFromItsStartAndHidingStopsIt) {
  EXPECT_FLOAT_EQ(X(a->Object()), kOpenA) << "opened to its last frame";
  EXPECT_FALSE(a->anim->IsPlaying());

  // Leaves the clip running backwards part way through, so that showing the panel again has to
  // reset both speed and time.
  a->PlayReverse();
  Frames(5);
  a->Object().SetActive(false);
  EXPECT_FALSE(a->anim->IsPlaying()) << "hidden mid-clip";
  a->Object().SetActive(true);
  EXPECT_FLOAT_EQ(StateOf(*a).speed, 1.f);
  Frames(1);
  EXPECT_NEAR(X(a->Object()), kFrame, 1e-5) << "from the start, not from where it was";
  EXPECT_TRUE(a->anim->IsPlaying());
}

TEST_F(AnimPlayerTest, AHandOverTakesExactlyTheClipLengthThenTheNextPanelOpens) {
  a->TogglePanel(&b->Object());
  EXPECT_FLOAT_EQ(StateOf(*a).speed, -1.f);
  EXPECT_FLOAT_EQ(StateOf(*a).time, kOpenA) << "backwards from its end";
  // Frame 29 is the last one before the hand-over, with x at 0.5 - 29/60 = 1/60. A must stay
  // visible and B hidden up to there.
  for (int frame = 1; frame < 30; ++frame) {
    Frames(1);
    SCOPED_TRACE(frame);
    ASSERT_TRUE(Shown(*a));
    ASSERT_FALSE(Shown(*b));
    EXPECT_NEAR(X(a->Object()), kOpenA - frame * kFrame, 1e-4);
  }
  Frames(1);  // 0.5 scaled seconds after the call
  EXPECT_FALSE(Shown(*a));
  EXPECT_FALSE(a->anim->IsPlaying());
  EXPECT_TRUE(Shown(*b));
  EXPECT_TRUE(b->anim->IsPlaying());
  EXPECT_FLOAT_EQ(StateOf(*b).speed, 1.f);
  EXPECT_NEAR(X(b->Object()), kFrame, 1e-5) << "the next panel opens forwards in the same frame";
  EXPECT_EQ(completions, 0) << "CanInvokeAnimationEvent is false at creation";
}

TEST_F(AnimPlayerTest, OnAnimationCompleteFiresOnceAfterTheNextPanelIsShownOnlyWhenAllowed) {
  for (const bool allowed : {false, true}) {
    SCOPED_TRACE(allowed);
    completions = 0;
    b->Object().SetActive(false);
    // The previous pass ended with A hidden and B shown, so both are put back before the next
    // toggle.
    a->Object().SetActive(true);
    a->CanInvokeAnimationEvent(allowed);
    a->TogglePanel(&b->Object());
    Frames(60);
    EXPECT_TRUE(Shown(*b));
    EXPECT_EQ(completions, allowed ? 1 : 0);
    if (allowed) {
      EXPECT_EQ(seenAtCompletion, "B shown, A hidden");
    }
  }
}

TEST_F(AnimPlayerTest, TogglingToItselfClosesHidesAndReopensThePanel) {
  a->CanInvokeAnimationEvent(true);
  a->TogglePanel(&a->Object());
  Frames(29);
  EXPECT_NEAR(X(a->Object()), kFrame, 1e-4) << "closing";
  Frames(1);
  // The panel is hidden and shown again within frame 30, so it reads as shown on both sides of
  // that step. Its x is 1/60 before and after as well; the speed of 1 tells opening from closing.
  EXPECT_TRUE(Shown(*a));
  EXPECT_FLOAT_EQ(StateOf(*a).speed, 1.f);
  EXPECT_NEAR(X(a->Object()), kFrame, 1e-5) << "opening again from its start";
  Frames(30);
  EXPECT_FLOAT_EQ(X(a->Object()), kOpenA);
  EXPECT_EQ(completions, 1);
}

// The second call restarts the clip; the first routine still ends on its own schedule and its
// hiding of the panel ends the second one, so C is never shown.
TEST_F(AnimPlayerTest, TwoQuickTogglesTheFirstWinsAndTheListenerFiresAtMostOnce) {
  a->CanInvokeAnimationEvent(true);
  a->TogglePanel(&b->Object());
  Frames(10);
  a->TogglePanel(&c->Object());
  EXPECT_FLOAT_EQ(StateOf(*a).time, kOpenA) << "the clip restarts backwards from its end";
  // 10 + 19 + 1 frames make up the first toggle's 30. The second would be due ten frames later, at
  // 40, but hiding A at 30 has ended it.
  Frames(19);
  EXPECT_TRUE(Shown(*a));
  Frames(1);
  EXPECT_FALSE(Shown(*a));
  EXPECT_TRUE(Shown(*b));
  Frames(60);
  EXPECT_FALSE(Shown(*c));
  EXPECT_EQ(completions, 1);
}

TEST_F(AnimPlayerTest, AtTimeScaleZeroTheHandOverWaitsAndThePanelStays) {
  platform::Time::SetTimeScale(0.f);
  a->TogglePanel(&b->Object());
  // 300 frames are 5 unscaled seconds, ten times the clip's length, so a wait on real time would
  // have ended long before.
  Frames(300);
  EXPECT_TRUE(Shown(*a));
  EXPECT_FALSE(Shown(*b));
  EXPECT_FLOAT_EQ(X(a->Object()), kOpenA) << "the clip runs on scaled time too";
  platform::Time::SetTimeScale(1.f);
  Frames(30);
  EXPECT_FALSE(Shown(*a));
  EXPECT_TRUE(Shown(*b));
}

TEST_F(AnimPlayerTest, APanelHiddenByOthersDuringTheWaitNeverShowsTheNextOne) {
  a->CanInvokeAnimationEvent(true);
  a->TogglePanel(&b->Object());
  Frames(10);
  a->Object().SetActive(false);
  a->Object().SetActive(true);  // shown again at once: a fresh opening, no pending hand-over
  // The cancelled hand-over had 20 frames left, so 60 are enough for it to show up if hiding the
  // panel had not ended it.
  Frames(60);
  EXPECT_TRUE(Shown(*a));
  EXPECT_FALSE(Shown(*b));
  EXPECT_EQ(completions, 0);
}

}  // namespace
