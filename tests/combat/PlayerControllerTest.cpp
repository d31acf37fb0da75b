#include <gtest/gtest.h>

#include <functional>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "combat/AnimatorParams.h"
#include "combat/FightFixture.h"
#include "platform/audio/AudioSynth.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/input/Input.h"
#include "platform/time/Clock.h"

using namespace platform;
using NALVEX::Gumbrawl::AnimatorParams;
using NALVEX::Gumbrawl::PlayerController;
using Moves = NALVEX::Gumbrawl::PlayerController::Moves;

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

namespace {

// The player's fighter in a whole fight (FightFixture), its wave not begun unless a test does.
class PlayerFightTest : public FightFixture {
 protected:
  void SetUp() override {
    FightFixture::SetUp();
    MakeFight(1);
    anim = player->Object().GetComponent<Animator>();
  }
  static Moves KindOf(int move) { return PlayerController::kMoveKinds[static_cast<std::size_t>(move)]; }
  std::vector<int> TableAfter(Moves kind) const {
    switch (kind) {
      case Moves::LEFT_PUNCH: return {player->possibleMovesAfterLeftPunch.begin(), player->possibleMovesAfterLeftPunch.end()};
      case Moves::RIGHT_PUNCH: return {player->possibleMovesAfterRightPunch.begin(), player->possibleMovesAfterRightPunch.end()};
      case Moves::KICK: return {player->possibleMovesAfterKick.begin(), player->possibleMovesAfterKick.end()};
      case Moves::NONE: break;
    }
    return {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  }
  // An enemy in the cone, 3 units ahead, started, and made the target.
  ProbeEnemy& TargetEnemy(int startingHealth = 10) {
    ProbeEnemy& e = MakeDressedEnemy("Target", {0, 0, 3});
    e.startingHealth = startingHealth;
    e.isBoss = true;  // stands still: no target of its own
    Frames(1);
    fov->target = e.Object();
    return e;
  }
  Animator* anim = nullptr;
};

// A fresh fighter (move 0, no move) never opens with move 0; the first move is uniform over 1..9.
TEST_F(PlayerFightTest, TheFirstMoveOfAFreshFighterIsNeverZero) {
  std::array<int, 10> counts{};
  constexpr int kTrials = 2700;
  for (int i = 0; i < kTrials; ++i) {
    player->moveNumber = 0;
    player->currentMove = Moves::NONE;
    player->PlayRandomAnimation();
    ++counts[static_cast<std::size_t>(player->moveNumber)];
    EXPECT_EQ(anim->GetInteger(AnimatorParams::StateID), player->moveNumber);
  }
  EXPECT_EQ(counts[0], 0);
  for (int m = 1; m < 10; ++m) EXPECT_NEAR(counts[static_cast<std::size_t>(m)], kTrials / 9, 60) << "move " << m;
}

// Along a combo every move comes from its predecessor's table, so it is of another kind and
// never the same number; StateID and the kind follow each choice. The split after each kind
// is the share of the tables: after a left punch 4/7 right punches, after a kick 4/7 right punches.
TEST_F(PlayerFightTest, CombosNeverRepeatAMoveAndFollowTheirTables) {
  std::map<Moves, std::map<Moves, int>> follows;
  player->PlayRandomAnimation();
  for (int i = 0; i < 6000; ++i) {
    const int before = player->moveNumber;
    const Moves kind = player->currentMove;
    ASSERT_EQ(kind, KindOf(before));
    player->PlayRandomAnimation();
    const int now = player->moveNumber;
    ASSERT_NE(now, before);
    const std::vector<int> table = TableAfter(kind);
    ASSERT_NE(std::find(table.begin(), table.end(), now), table.end()) << before << " -> " << now;
    ASSERT_NE(KindOf(now), kind);
    ASSERT_EQ(player->currentMove, KindOf(now));
    ASSERT_EQ(anim->GetInteger(AnimatorParams::StateID), now);
    ++follows[kind][KindOf(now)];
  }
  const auto share = [&](Moves from, Moves to) {
    int all = 0;
    for (const auto& [k, n] : follows[from]) all += n;
    return static_cast<double>(follows[from][to]) / all;
  };
  EXPECT_NEAR(share(Moves::LEFT_PUNCH, Moves::RIGHT_PUNCH), 4.0 / 7, 0.04);
  EXPECT_NEAR(share(Moves::RIGHT_PUNCH, Moves::LEFT_PUNCH), 0.5, 0.04);
  EXPECT_NEAR(share(Moves::KICK, Moves::RIGHT_PUNCH), 4.0 / 7, 0.04);
}

// The per-frame code: `Move` from the axes, `IsFighting` from the attack control, a first move
// on the press, nothing more while held, no move after the release; a new press opens a new
// combo on any number but the last. Dead, it does nothing.
TEST_F(PlayerFightTest, EachFrameReadsTheControlsAndOpensACombo) {
  input->isMobileInput = false;
  const auto expectFrame = [&](bool move, bool fighting, bool inMove, const char* what) {
    Frames(1);
    EXPECT_EQ(anim->GetBool(AnimatorParams::Move), move) << what;
    EXPECT_EQ(anim->GetBool(AnimatorParams::IsFighting), fighting) << what;
    EXPECT_EQ(player->currentMove != Moves::NONE, inMove) << what;
  };
  expectFrame(false, false, false, "no input");
  Input::SetAxisOverride("Horizontal", 0.25f);
  expectFrame(true, false, false, "sideways");
  Input::SetAxisOverride("Horizontal", 0.f);
  Input::SetAxisOverride("Vertical", -1.f);
  expectFrame(true, false, false, "backwards");
  Input::SetAxisOverride("Vertical", 0.f);
  Input::SetKeyState(Key::Space, true);
  expectFrame(false, true, true, "attack pressed");
  const int first = player->moveNumber;
  EXPECT_NE(first, 0);
  for (int i = 0; i < 30; ++i) expectFrame(false, true, true, "attack held");
  EXPECT_EQ(anim->GetInteger(AnimatorParams::StateID), first) << "nothing chained a move";
  Input::SetKeyState(Key::Space, false);
  expectFrame(false, false, false, "attack released");
  EXPECT_EQ(player->moveNumber, first) << "the release keeps the last move";

  // Press and release, again and again: each new combo opens on another number than the last.
  std::array<int, 10> opened{};
  for (int i = 0; i < 450; ++i) {
    const int last = player->moveNumber;
    Input::SetKeyState(Key::Space, true);
    Frames(1);
    ASSERT_NE(player->moveNumber, last);
    ++opened[static_cast<std::size_t>(player->moveNumber)];
    Input::SetKeyState(Key::Space, false);
    Frames(1);
  }
  for (int m = 0; m < 10; ++m) EXPECT_GT(opened[static_cast<std::size_t>(m)], 20) << "move " << m;

  player->isDead = true;
  const int stateID = anim->GetInteger(AnimatorParams::StateID);
  Input::SetKeyState(Key::Space, true);
  Input::SetAxisOverride("Horizontal", 1.f);
  expectFrame(false, false, false, "dead");
  EXPECT_EQ(anim->GetInteger(AnimatorParams::StateID), stateID);
  Input::ClearAxisOverride("Horizontal");
  Input::ClearAxisOverride("Vertical");
}

// Each frame closes five times the scaled frame time of the angle to the target, flat on the
// ground, attacking or not; with no target, or dead, the fighter keeps its facing.
TEST_F(PlayerFightTest, ItTurnsTowardsTheTargetEveryFrame) {
  ProbeEnemy& e = TargetEnemy();
  e.GetTransform().SetPosition({3.f, 2.f, 3.f});  // 45 degrees to the right, and higher up
  const auto yaw = [&] { return player->GetTransform().EulerAngles().y; };
  player->GetTransform().SetRotation(glm::quat(1, 0, 0, 0));
  Frames(1);
  EXPECT_NEAR(yaw(), 45.f * 5.f / 60.f, 1e-3f);
  EXPECT_NEAR(player->GetTransform().EulerAngles().x, 0.f, 1e-4f) << "the turn is about the vertical only";
  EXPECT_NEAR(player->lookRotation.y, 0.f, 0.f);
  Frames(119);
  EXPECT_NEAR(yaw(), 45.f, 0.1f);

  struct Case {
    const char* what;
    bool target, dead;
  };
  for (const Case c : {Case{"no target", false, false}, Case{"dead", true, true}}) {
    player->GetTransform().SetRotation(glm::quat(1, 0, 0, 0));
    fov->target = c.target ? Ref<SceneObject>(e.Object()) : Ref<SceneObject>();
    player->isDead = c.dead;
    fov->SetEnabled(false);  // no search changes the target meanwhile
    Frames(10);
    EXPECT_NEAR(yaw(), 0.f, 1e-4f) << c.what;
    fov->SetEnabled(true);
  }
}

// A blow hits the target for 1, or 2 while the rage sound plays, and then adds a rage point,
// also when the enemy ignores it; without a target it touches neither. A blow sound every time.
TEST_F(PlayerFightTest, ABlowHitsTheTargetThenFeedsRageAndAlwaysSounds) {
  struct Case {
    const char* what;
    bool target, rage, blocking;
    int damage;
    float rageAfter;
  };
  const Case cases[] = {
      {"plain blow", true, false, false, 1, 1.f},
      {"blow in rage", true, true, false, 2, 1.f},
      {"blow on a blocking enemy", true, false, true, 0, 1.f},
      {"blow with no target", false, false, false, 0, 0.f},
  };
  ProbeEnemy& e = TargetEnemy();
  for (const Case& c : cases) {
    e.currentHealth = 10;
    e.isBlocking = c.blocking;
    fov->target = c.target ? Ref<SceneObject>(e.Object()) : Ref<SceneObject>();
    if (c.rage) rageSound->Play(); else rageSound->Stop();
    bar->SetValue(0.f);
    player->moveNumber = 4;
    EXPECT_EQ(player->Object().SendCall("Attack", std::string("Right")), 1) << c.what;
    EXPECT_EQ(e.currentHealth, 10 - c.damage) << c.what;
    EXPECT_FLOAT_EQ(bar->Value(), c.rageAfter) << c.what;
    Frames(1);
    EXPECT_EQ(player->attackAudio->OneShotCount(), 1u) << c.what;
    const std::vector<std::string> sounds = BlowSounds();
    ASSERT_FALSE(sounds.empty()) << c.what;
    EXPECT_EQ(sounds.back().rfind("blow", 0), 0u) << c.what << ": " << sounds.back();
    player->attackAudio->Stop();
  }
}

// The killing blow on a wave's last enemy: the kill is counted and the wave won inside the
// blow, at full speed, and only then the rage point lands (on the bar the win had emptied);
// slow motion begins afterwards.
TEST_F(PlayerFightTest, TheLastKillRunsItsConsequencesBeforeTheRagePoint) {
  match->StartGame();
  Frames(1);
  ProbeEnemy& last = *Enemies().front();
  ASSERT_TRUE(last.isLastEnemy);
  last.currentHealth = 1;
  bar->SetValue(5.f);
  float scaleAtKill = -1.f;
  match->onEnemyKilled.AddListener([&] { scaleAtKill = Time::timeScale(); });
  fov->target = last.Object();
  player->Attack("");
  EXPECT_TRUE(last.isDead);
  EXPECT_FLOAT_EQ(scaleAtKill, 1.f);
  EXPECT_TRUE(match->isGameOver) << "the wave was won inside the blow";
  EXPECT_FLOAT_EQ(bar->Value(), 1.f) << "the point comes after the win emptied the bar";
  Frames(2);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.2f);
}

// An enemy's blow kills the fighter only when it catches it attacking outside "Idle"; the
// death ends the match; dead, it ignores blows; revived by Idle, it can be killed again.
TEST_F(PlayerFightTest, AnEnemysBlowKillsOnlyAFighterCaughtAttackingOutsideIdle) {
  ProbeEnemy& e = TargetEnemy();
  struct Case {
    const char* what;
    const char* state;
    bool attacking;
    bool dies;
  };
  const Case cases[] = {
      {"resting stance, attacking", "Idle", true, false},
      {"in a move, control released", "Fight", false, false},
      {"in a move, attacking", "Fight", true, true},
  };
  for (const Case& c : cases) {
    player->Idle();
    match->isGameOver = false;
    input->EnableInputs();
    anim->Play(c.state);
    input->IsAttacking(c.attacking);
    anim->SetBool(AnimatorParams::Move, true);
    anim->SetBool(AnimatorParams::IsFighting, true);
    LogCapture log;
    EXPECT_EQ(e.Object().SendCall("Attack", std::string("Punch")), 1) << c.what;
    EXPECT_EQ(player->isDead, c.dies) << c.what;
    EXPECT_EQ(match->isGameOver, c.dies) << c.what;
    EXPECT_EQ(anim->GetBool(AnimatorParams::Dead), c.dies) << c.what;
    EXPECT_EQ(anim->GetBool(AnimatorParams::Move), !c.dies) << c.what;
    EXPECT_EQ(anim->GetBool(AnimatorParams::IsFighting), !c.dies) << c.what;
    EXPECT_EQ(log.Contains("DEAD"), c.dies) << c.what;
  }
  // Dead: a further blow changes nothing, even one that would kill.
  input->IsAttacking(true);
  LogCapture log;
  player->TakeHit();
  EXPECT_FALSE(log.Contains("DEAD"));
  // The next wave revives it; the same blow kills it again.
  player->Idle();
  player->TakeHit();
  EXPECT_TRUE(player->isDead);
}

TEST_F(PlayerFightTest, RageAndPunchEffectsPlayOnDemand) {
  player->StartRage();
  EXPECT_TRUE(aura->IsEmitting());
  EXPECT_TRUE(rageSound->IsPlaying());
  player->Reset();
  EXPECT_FALSE(aura->IsEmitting());
  EXPECT_FALSE(rageSound->IsPlaying());

  // The move clips' events pass an effect index; one outside the list is the clip's fault.
  EXPECT_EQ(player->Object().SendCall("PunchFx", 1), 1);
  EXPECT_FALSE(player->punchFx[0]->IsEmitting());
  EXPECT_TRUE(player->punchFx[1]->IsEmitting());
  LogCapture log;
  player->PunchFx(2);
  player->PunchFx(-1);
  EXPECT_EQ(log.Lines().size(), 2u);

  // A clip can also name its move's kind by its state number; other numbers change nothing.
  EXPECT_EQ(player->Object().SendCall("SetCurrentMove", 8), 1);
  EXPECT_EQ(player->currentMove, Moves::KICK);
  player->Object().SendCall("SetCurrentMove", 10);
  EXPECT_EQ(player->currentMove, Moves::KICK);
  player->Object().SendCall("SetCurrentMove", 3);
  EXPECT_EQ(player->currentMove, Moves::LEFT_PUNCH);
}

}  // namespace
