#include <gtest/gtest.h>

#include <algorithm>

#include "combat/FighterFixture.h"
#include "platform/audio/AudioSynth.h"
#include "platform/audio/AudioSystem.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/ui/Slider.h"
#include "rage/RageCam.h"
#include "rage/RageMeter.h"

using namespace platform;
using NALVEX::Gumbrawl::GameController;
using NALVEX::Gumbrawl::RageCam;
using NALVEX::Gumbrawl::RageMeter;

namespace {

// The match screen's rage bar, filled in while inactive as a scene does, with a player whose
// rage aura and rage sound can be seen to stop.
class RageMeterTest : public FighterFixture {
 protected:
  void SetUp() override {
    FighterFixture::SetUp();
    AudioSystem::SetPaused(false);
    MakePlayer();
    aura = &scene->CreateObject("RageAura", &player->GetTransform())
                .AddComponent<ParticleSystem>(ParticleSystem::Def{.rateOverTime = 30.f});
    sound = &scene->CreateObject("RageAudio", &player->GetTransform()).AddComponent<AudioSource>();
    sound->clip = AudioSynth::Make("rage", {.frequency = 100.f, .seconds = 30.f, .sampleRate = 1000});
    player->rageAura = *aura;
    player->rageAudio = *sound;
    cam = &scene->CreateObject("MatchCamera").AddComponent<RageCam>();
    match = &MakeMatch(1);
    match->rageCam = *cam;
  }
  RageMeter& MakeMeter(float maxRageValue, float sliderValueBefore) {
    bar = &scene->CreateObject("RageBar").AddComponent<Slider>();
    bar->SetWholeNumbers(true);
    bar->SetMaxValue(100.f);
    bar->SetValue(sliderValueBefore);
    SceneObject& o = scene->CreateObject("RageMeter");
    o.SetActive(false);
    auto& meter = o.AddComponent<RageMeter>();
    meter.rageMeter = *bar;
    meter.maxRageValue = maxRageValue;
    o.SetActive(true);
    return meter;
  }
  ParticleSystem* aura = nullptr;
  AudioSource* sound = nullptr;
  RageCam* cam = nullptr;
  GameController* match = nullptr;
  Slider* bar = nullptr;
};

TEST_F(RageMeterTest, WhenCreatedItRegistersAndEmptiesABarOfItsMaximum) {
  RageMeter& meter = MakeMeter(20.f, 37.f);
  EXPECT_EQ(RageMeter::instance.Get(), &meter);
  EXPECT_FLOAT_EQ(bar->MinValue(), 0.f);
  EXPECT_FLOAT_EQ(bar->MaxValue(), 20.f);
  EXPECT_FLOAT_EQ(bar->Value(), 0.f);
  EXPECT_FALSE(bar->WholeNumbers()) << "the bar must keep fractions of a point";
  EXPECT_FALSE(meter.inRage);
}

// In rage or not, a reset empties the bar, stops the aura and the rage sound and gives the
// camera back to the joystick.
TEST_F(RageMeterTest, ResetEndsRageAndHandsTheCameraBack) {
  struct Case {
    const char* what;
    bool inRage;
    float bar;
  };
  const Case cases[] = {{"during rage", true, 7.5f}, {"outside rage", false, 3.f}, {"empty", false, 0.f}};
  RageMeter& meter = MakeMeter(12.f, 0.f);
  Frames(1);
  for (const Case& c : cases) {
    bar->SetValue(c.bar);
    meter.inRage = c.inRage;
    aura->Play();
    sound->Play();
    match->RageCam(2.f);
    ASSERT_TRUE(cam->isOn && !match->joystick->cameraControlOn) << c.what;

    meter.ResetRageMeter();
    EXPECT_FLOAT_EQ(bar->Value(), 0.f) << c.what;
    EXPECT_FALSE(meter.inRage) << c.what;
    EXPECT_FALSE(aura->IsEmitting()) << c.what;
    EXPECT_FALSE(sound->IsPlaying()) << c.what;
    EXPECT_FALSE(cam->isOn) << c.what;
    EXPECT_TRUE(match->joystick->cameraControlOn) << c.what;
    Frames(1);
  }
}

// Strikes every 0.2 s from an empty bar: 11.4 just after the 14th, drained to 11.2 by the
// 15th, which would make 12.2 and so lands exactly on 12: rage, with the aura, the rage sound
// and the rage camera (damping 2) taking over from the joystick's.
TEST_F(RageMeterTest, StrikesEveryFifthOfASecondStartRageOnTheFifteenth) {
  RageMeter& meter = MakeMeter(12.f, 0.f);
  Frames(1);
  for (int strike = 1; strike <= 15; ++strike) {
    meter.IncreaseRage();
    if (strike == 14) {
      EXPECT_NEAR(bar->Value(), 11.4f, 1e-4f);
    }
    EXPECT_EQ(meter.inRage, strike == 15) << "strike " << strike;
    if (strike < 15) Frames(12);  // 0.2 s
  }
  EXPECT_EQ(bar->Value(), 12.f);
  EXPECT_TRUE(aura->IsEmitting());
  EXPECT_TRUE(sound->IsPlaying());
  EXPECT_TRUE(cam->isOn);
  EXPECT_FLOAT_EQ(cam->Damping(), 2.f);
  EXPECT_FALSE(match->joystick->cameraControlOn);
}

// Each strike adds one point unless in rage; only a bar that lands exactly on the maximum,
// clamped or not, starts rage.
TEST_F(RageMeterTest, AStrikeAddsAPointAndAFullBarStartsRage) {
  struct Case {
    const char* what;
    float before;
    bool inRage;
    float after;
    bool rage;
  };
  const Case cases[] = {
      {"11.5 of 12 goes to exactly 12", 11.5f, false, 12.f, true},
      {"11 of 12 goes to 12", 11.f, false, 12.f, true},
      {"10.9 stops short at 11.9", 10.9f, false, 11.9f, false},
      {"an empty bar gets one point", 0.f, false, 1.f, false},
      {"in rage a strike changes nothing", 6.f, true, 6.f, true},
  };
  RageMeter& meter = MakeMeter(12.f, 0.f);
  Frames(1);
  for (const Case& c : cases) {
    meter.ResetRageMeter();
    aura->Stop();
    bar->SetValue(c.before);
    meter.inRage = c.inRage;
    meter.IncreaseRage();
    EXPECT_FLOAT_EQ(bar->Value(), c.after) << c.what;
    EXPECT_EQ(meter.inRage, c.rage) << c.what;
    EXPECT_EQ(sound->IsPlaying(), c.rage && !c.inRage) << c.what << ": rage starts only on the filling strike";
  }
}

// Strikes one every 1.5 s never build up: each point has drained before the next.
TEST_F(RageMeterTest, SlowStrikesNeverBuildUp) {
  RageMeter& meter = MakeMeter(12.f, 0.f);
  Frames(1);
  float highest = 0.f;
  for (int strike = 0; strike < 20; ++strike) {
    meter.IncreaseRage();
    for (int frame = 0; frame < 90; ++frame) {
      highest = std::max(highest, bar->Value());
      Frames(1);
    }
    EXPECT_EQ(bar->Value(), 0.f) << "strike " << strike;
  }
  EXPECT_FLOAT_EQ(highest, 1.f);
  EXPECT_FALSE(meter.inRage);
}

// A full bar drains at one point per scaled second and rage ends on the first frame that
// finds it at 0, the frame after the drain reached it; slow motion stretches it in real time.
TEST_F(RageMeterTest, RageLastsUntilTheBarHasDrainedInScaledTime) {
  struct Case {
    const char* what;
    float timeScale;
    double realSeconds;
  };
  const Case cases[] = {{"normal speed", 1.f, 12.0}, {"slow motion", 0.2f, 60.0}};
  RageMeter& meter = MakeMeter(12.f, 0.f);
  Frames(1);
  for (const Case& c : cases) {
    bar->SetValue(11.f);
    meter.IncreaseRage();
    ASSERT_TRUE(meter.inRage) << c.what;
    clock().SetTimeScale(c.timeScale);
    int frames = 0;
    int emptyAt = -1;
    while (meter.inRage && frames < 10000) {
      Frames(1);
      ++frames;
      if (emptyAt < 0 && bar->Value() == 0.f) emptyAt = frames;
    }
    EXPECT_EQ(frames, emptyAt + 1) << c.what << ": rage ends the frame after the bar reached 0";
    EXPECT_NEAR(frames * kStep, c.realSeconds, 2 * kStep) << c.what;
    EXPECT_FALSE(aura->IsEmitting()) << c.what;
    EXPECT_FALSE(sound->IsPlaying()) << c.what;
    EXPECT_FALSE(cam->isOn) << c.what;
    EXPECT_TRUE(match->joystick->cameraControlOn) << c.what;
    clock().SetTimeScale(1.f);
  }
}

// An empty bar outside rage does nothing, frame after frame: in particular it never takes
// the camera back or stops the aura; the same holds for the frame after a reset.
TEST_F(RageMeterTest, AnEmptyBarOutsideRageDoesNothing) {
  RageMeter& meter = MakeMeter(12.f, 0.f);
  bar->SetValue(4.f);
  meter.inRage = true;
  meter.ResetRageMeter();
  aura->Play();
  sound->Play();
  cam->isOn = true;
  Frames(30);
  EXPECT_EQ(bar->Value(), 0.f);
  EXPECT_FALSE(meter.inRage);
  EXPECT_TRUE(aura->IsEmitting());
  EXPECT_TRUE(sound->IsPlaying());
  EXPECT_TRUE(cam->isOn);
}

}  // namespace
