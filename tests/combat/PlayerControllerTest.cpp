#include <gtest/gtest.h>

#include <functional>

#include "combat/AnimatorParams.h"
#include "combat/FighterFixture.h"
#include "platform/audio/AudioSynth.h"
#include "platform/audio/AudioSystem.h"
#include "platform/fx/ParticleSystem.h"

using namespace platform;
using NALVEX::Gumbrawl::AnimatorParams;

namespace {

class PlayerControllerTest : public FighterFixture {
 protected:
  void SetUp() override {
    FighterFixture::SetUp();
    AudioSystem::SetPaused(false);
    MakePlayer();
    anim = player->Object().GetComponent<Animator>();
  }
  struct Pose {
    bool isDead, move, isFighting, win, dead;
  };
  void SetPose(Pose p) {
    player->isDead = p.isDead;
    anim->SetBool(AnimatorParams::Move, p.move);
    anim->SetBool(AnimatorParams::IsFighting, p.isFighting);
    anim->SetBool(AnimatorParams::Win, p.win);
    anim->SetBool(AnimatorParams::Dead, p.dead);
  }
  void ExpectPose(Pose p, const char* what) {
    EXPECT_EQ(player->isDead, p.isDead) << what;
    EXPECT_EQ(anim->GetBool(AnimatorParams::Move), p.move) << what;
    EXPECT_EQ(anim->GetBool(AnimatorParams::IsFighting), p.isFighting) << what;
    EXPECT_EQ(anim->GetBool(AnimatorParams::Win), p.win) << what;
    EXPECT_EQ(anim->GetBool(AnimatorParams::Dead), p.dead) << what;
  }
  Animator* anim = nullptr;
};

// Each operation changes exactly its own flags and leaves the others as they were.
TEST_F(PlayerControllerTest, WinAndIdleSetOnlyTheirOwnFlags) {
  struct Case {
    const char* what;
    std::function<void(ProbePlayer&)> call;
    Pose before, after;
  };
  const auto win = [](ProbePlayer& p) { p.Win(); };
  const auto idle = [](ProbePlayer& p) { p.Idle(); };
  const Case cases[] = {
      {"win while running and fighting", win, {false, true, true, false, false}, {false, false, false, true, false}},
      {"win leaves a dead fighter dead", win, {true, false, false, false, true}, {true, false, false, true, true}},
      {"idle revives the dead", idle, {true, false, false, false, true}, {false, false, false, false, false}},
      {"idle ends the win pose", idle, {false, false, false, true, false}, {false, false, false, false, false}},
      {"idle leaves moving and fighting alone", idle, {true, true, true, true, true}, {false, true, true, false, false}},
  };
  for (const Case& c : cases) {
    SetPose(c.before);
    c.call(*player);
    ExpectPose(c.after, c.what);
  }
}

// The aura and its child effect stop emitting but keep their live particles; the rage sound stops.
TEST_F(PlayerControllerTest, StopRageStopsTheAuraEmittingAndTheRageSound) {
  const ParticleSystem::Def glow{.rateOverTime = 50.f, .startLifetime = {5.f, 5.f}};
  SceneObject& auraObject = scene->CreateObject("RageAura", &player->GetTransform());
  auto& aura = auraObject.AddComponent<ParticleSystem>(glow);
  auto& sparks = scene->CreateObject("Sparks", &auraObject.GetTransform()).AddComponent<ParticleSystem>(glow);
  auto& sound = scene->CreateObject("RageAudio", &player->GetTransform()).AddComponent<AudioSource>();
  sound.clip = AudioSynth::Make("rage", {.frequency = 100.f, .seconds = 30.f, .sampleRate = 1000});
  sound.loop = true;
  player->rageAura = aura;
  player->rageAudio = sound;
  sound.Play();
  Frames(30);
  ASSERT_TRUE(aura.IsEmitting() && sparks.IsEmitting() && sound.IsPlaying());
  ASSERT_GT(aura.ParticleCount(), 0u);

  player->StopRage();
  EXPECT_FALSE(aura.IsEmitting());
  EXPECT_FALSE(sparks.IsEmitting());
  EXPECT_FALSE(sound.IsPlaying());
  const std::size_t live = aura.ParticleCount();
  Frames(10);
  EXPECT_EQ(aura.ParticleCount(), live) << "no new particles, none cut short";
  EXPECT_TRUE(aura.IsAlive());

  player->StopRage();  // again, outside rage: nothing to stop, nothing breaks
  EXPECT_FALSE(sound.IsPlaying());
}

TEST_F(PlayerControllerTest, MovementCapsuleIsTheOneOnTheFightersObject) {
  EXPECT_EQ(player->MovementCapsule(), player->Object().GetComponent<CharacterCapsule>());
  ProbePlayer& bare = scene->CreateObject("Bare").AddComponent<ProbePlayer>();
  EXPECT_EQ(bare.MovementCapsule(), nullptr);
}

}  // namespace
