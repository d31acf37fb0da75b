#include <gtest/gtest.h>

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

}  // namespace
