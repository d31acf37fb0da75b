/*
 * Checks when tweens step and which values they deliver, counted in frames at 60 a second. The
 * tests start tweens on a scene object, run a known number of frames, then compare recorded
 * values, positions and handles. A tween made between frames first steps in the next one, and its
 * last step delivers the end value itself. PopUp joins both kinds of time: a move on real time and
 * a fade on scaled time that calls back by name and destroys the object at 0.
 */
#include <cmath>

#include "TweenFixture.h"
#include "platform/time/Clock.h"

using namespace platform;

namespace {

using TweenTimingTest = TweenFixture;

// A floating damage number: on its first frame it starts rising on real time and fading on
// scaled time, and removes itself when the fade reaches 0.
class PopUp : public Component {
 public:
  // The string has to match the one OnStart passes to ValueByName, since the fade finds its method
  // by that name.
  PopUp() { RegisterCall("FadeValue", &PopUp::FadeValue); }
  PopUp(const PopUp&) = default;
  float opacity = 1.f;

 protected:
  void OnStart() override {
    TweenSystem& tweens = TweenSystem::Of(GetScene());
    const glm::vec3 top = GetTransform().Position() + 1.25f * GetTransform().Up();
    tweens.MoveTo(Object(), top, {.time = 0.4f, .ease = Ease::InQuad, .ignoreTimeScale = true});
    // No ease is named, so the fade uses the default one, and without ignoreTimeScale it slows
    // down with the clock.
    tweens.ValueByName(Object(), 1.f, 0.f, "FadeValue", {.time = 0.4f});
  }

 private:
  void FadeValue(float v) {
    opacity = v;
    // This relies on the last step being exactly 0: the default ease alone would stop near 2^-10,
    // about 0.001, and the object would stay.
    if (opacity <= 0.f) GetScene().Destroy(Object());
  }
};

TEST_F(TweenTimingTest, StepsFromTheNextFrameAndEndsExactlyOnTheEndValue) {
  std::vector<float> values;
  int completed = 0;
  const TweenHandle h = tweens->Value(
      *target, 10.f, 20.f, [&](float v) { values.push_back(v); },
      {.time = 0.4f, .ease = Ease::Linear, .onComplete = [&] { ++completed; }});
  EXPECT_TRUE(tweens->IsAlive(h));
  EXPECT_EQ(tweens->Count(), 1u);
  Frames(1);
  ASSERT_EQ(values.size(), 1u) << "a tween made between frames steps in the next one";
  EXPECT_NEAR(values[0], 10.f + 10.f / 24.f, 1e-4f);
  // That makes 23 of 24 steps, so the value is about 19.58 and the tween is still alive.
  Frames(22);
  EXPECT_EQ(completed, 0);
  EXPECT_LT(values.back(), 20.f);
  Frames(1);
  EXPECT_EQ(values.size(), 24u) << "0.4 s at 60 frames a second";
  EXPECT_EQ(values.back(), 20.f) << "the last step is the end value itself";
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(tweens->IsAlive(h));
  Frames(5);
  EXPECT_EQ(values.size(), 24u);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(tweens->Count(), 0u);
}

TEST_F(TweenTimingTest, DefaultFadeHalvesAtATenthAndEndsOnZero) {
  // A fade of 10 frames: a tenth of it is exactly one frame.
  std::vector<float> values;
  tweens->Value(*target, 1.f, 0.f, [&](float v) { values.push_back(v); }, {.time = 10.f / 60.f});
  // Two frames more than the fade needs, so a step after the end would show up as an eleventh
  // value.
  Frames(12);
  ASSERT_EQ(values.size(), 10u);
  EXPECT_NEAR(values[0], 0.5f, 1e-4f) << "2^(-10 t) at t = 0.1";
  // The last value is left out because the curve gives 2^-10, about 0.00098, there, which is
  // further than 1e-4 from the exact 0 checked below.
  for (std::size_t k = 0; k + 1 < values.size(); ++k)
    EXPECT_NEAR(values[k], std::exp2(-10.f * (k + 1) / 10.f), 1e-4f) << "frame " << k + 1;
  EXPECT_EQ(values.back(), 0.f);
}

TEST_F(TweenTimingTest, DelayHoldsTheTweenAndStartValuesAreReadWhenItBegins) {
  target->GetTransform().SetPosition({1, 0, 0});
  float pitch = 1.f;
  std::vector<float> pitches;
  const TweenHandle move = tweens->MoveTo(*target, {0, 0, 10}, {.time = 0.5f, .delay = 0.5f, .ease = Ease::Linear});
  // The getter is called when the delay ends, not here, so the pitch set to 1.5 during the wait
  // becomes the start value.
  const TweenHandle rise = tweens->FloatTo(
      *target, [&] { return pitch; },
      [&](float p) {
        pitch = p;
        pitches.push_back(p);
      },
      2.f, {.time = 0.5f, .delay = 0.5f, .ease = Ease::InQuad});
  Frames(15);
  target->GetTransform().SetPosition({0, 0, 5});  // moved, and re-pitched, during the delay
  pitch = 1.5f;
  // 29 frames have now run, one short of the 0.5 s delay.
  Frames(14);
  EXPECT_EQ(target->GetTransform().Position(), glm::vec3(0, 0, 5)) << "nothing moves before the delay is over";
  EXPECT_TRUE(pitches.empty());
  Frames(1);
  EXPECT_EQ(pitches, std::vector<float>{1.5f}) << "begins at 0.5 s on the value it finds";
  // Half of the 0.5 s run: the linear move goes from 5 to 7.5, while InQuad has covered only 0.5
  // squared, a quarter of the way from 1.5 to 2.
  Frames(15);
  EXPECT_NEAR(target->GetTransform().Position().z, 7.5f, 1e-3f) << "half way from where it stood at the start";
  EXPECT_NEAR(pitches.back(), 1.5f + 0.5f * 0.25f, 1e-3f);
  EXPECT_EQ(FramesUntilEnded(move), 15) << "delay and time add up to one second";
  EXPECT_FALSE(tweens->IsAlive(rise));
  EXPECT_EQ(target->GetTransform().Position(), glm::vec3(0, 0, 10));
  EXPECT_EQ(pitches.back(), 2.f);
}

TEST_F(TweenTimingTest, IgnoringTimeScaleRunsOnRealTime) {
  // A damage number: the rise runs on real time, the fade on scaled time.
  clock().SetTimeScale(0.25f);
  std::vector<float> fade;
  const TweenHandle rise = tweens->MoveTo(*target, {0, 1.25f, 0},
                                          {.time = 0.4f, .ease = Ease::InQuad, .ignoreTimeScale = true});
  const TweenHandle fader = tweens->Value(*target, 1.f, 0.f, [&](float v) { fade.push_back(v); }, {.time = 0.4f});
  // FramesUntilEnded runs the frames it counts, so the fader has also advanced 24 frames, or 0.1
  // scaled seconds, by the time this returns.
  EXPECT_EQ(FramesUntilEnded(rise), 24) << "0.4 real seconds";
  EXPECT_EQ(target->GetTransform().Position().y, 1.25f);
  EXPECT_TRUE(tweens->IsAlive(fader));
  EXPECT_GT(fade.back(), 0.f);
  // 0.4 s at a quarter speed is 1.6 s, or 96 frames, of which 24 were spent waiting for the rise.
  EXPECT_EQ(FramesUntilEnded(fader), 96 - 24) << "0.4 scaled seconds take 1.6 real ones";
  EXPECT_EQ(fade.back(), 0.f);

  // At time scale 0 a scaled tween holds; a real-time one still finishes.
  clock().SetTimeScale(0.f);
  int realSteps = 0;
  const TweenHandle held = tweens->Value(*target, 0.f, 1.f, [](float) {}, {.time = 0.1f});
  const TweenHandle real = tweens->Value(*target, 0.f, 1.f, [&](float) { ++realSteps; },
                                         {.time = 0.1f, .ignoreTimeScale = true});
  Frames(60);
  EXPECT_TRUE(tweens->IsAlive(held));
  EXPECT_FALSE(tweens->IsAlive(real));
  EXPECT_EQ(realSteps, 6);
}

TEST_F(TweenTimingTest, ADamageNumberRisesOnRealTimeAndFadesOnScaledTime) {
  clock().SetTimeScale(0.25f);
  SceneObject& number = scene->CreateObject("DamagePopUp");
  number.GetTransform().SetPosition({2, 1, 0});
  const PopUp& popUp = number.AddComponent<PopUp>();
  // The Ref turns false once the object is destroyed; number and popUp are plain references and
  // must not be used after that.
  const Ref<SceneObject> alive = number;
  Frames(1);  // its first frame: the tweens start here and count from this frame's start
  EXPECT_EQ(popUp.opacity, 1.f) << "made in this frame's start step: steps from the next";
  // 23 steps of the rise give 1 + 1.25 × (23/24)², about 2.15, still under the top at 2.25.
  Frames(23);
  EXPECT_LT(number.GetTransform().Position().y, 2.25f);
  Frames(1);
  EXPECT_EQ(number.GetTransform().Position(), glm::vec3(2, 2.25f, 0)) << "at the top after 0.4 real seconds";
  EXPECT_GT(popUp.opacity, 0.f);
  // 96 frames in all, but the first only started the tweens, so the fade has made 95 of its 96
  // steps.
  Frames(71);
  ASSERT_TRUE(alive) << "lingers at the top while the fade runs";
  EXPECT_GT(popUp.opacity, 0.f);
  Frames(1);
  EXPECT_FALSE(alive) << "gone 1.6 real seconds after its first frame";
}

TEST_F(TweenTimingTest, ZeroTimeJumpsToTheEndAtTheFirstStep) {
  std::vector<float> values;
  // A tween without duration makes one step, on the end value; the start value 3 is never
  // delivered.
  tweens->Value(*target, 3.f, 4.f, [&](float v) { values.push_back(v); }, {.time = 0.f});
  Frames(1);
  EXPECT_EQ(values, std::vector<float>{4.f});
}

}  // namespace
