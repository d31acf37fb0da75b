#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "combat/AnimatorParams.h"
#include "combat/FightFixture.h"
#include "platform/time/Clock.h"

using namespace platform;
using NALVEX::Gumbrawl::AnimatorParams;
using NALVEX::Gumbrawl::EnemyController;

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kSlack = 1.5 * kFrame;  // a wait ends in the first frame at or after its time

bool Near(double got, double want) { return std::abs(got - want) <= kSlack; }
bool NearOneOf(double got, std::initializer_list<double> wants) {
  return std::any_of(wants.begin(), wants.end(), [&](double w) { return Near(got, w); });
}

// What one enemy did, frame by frame: when its strikes opened and closed, when its blocks
// ran, when its attack routines ended, and when the warning sign was on.
struct Timeline {
  std::vector<double> strikeStarts, strikeEnds, blockStarts, blockEnds, attackEnds;
  std::set<int> attackClips;
  bool warnedOnEveryAttack = true;
};

class EnemyAttackTest : public FightFixture {
 protected:
  void SetUp() override {
    FightFixture::SetUp();
    MakeFight(1);
  }
  // A boss that has no target: it neither chases nor faces anything, so only its routines and
  // delayed calls act. It stays "in fighting range" (the first frame starts it there).
  ProbeEnemy& StandingBoss(int bossIndex) {
    ProbeEnemy& e = MakeDressedEnemy("Boss", {0, 0, 5});
    e.isBoss = true;
    e.bossIndex = bossIndex;
    Frames(1);
    return e;
  }
  Timeline Run(ProbeEnemy& e, double seconds) {
    Timeline t;
    const Animator& a = *e.Object().GetComponent<Animator>();
    bool striking = false, blocking = false, going = false;
    std::size_t attacks = e.attackTimes.size();
    const int frames = static_cast<int>(seconds / kFrame);
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      const double now = clock().Time();
      if (a.GetBool(AnimatorParams::IsFighting) != striking) {
        striking = !striking;
        (striking ? t.strikeStarts : t.strikeEnds).push_back(now);
        if (striking) t.attackClips.insert(a.GetInteger(AnimatorParams::StateID));
      }
      if (e.isBlocking != blocking) {
        blocking = !blocking;
        (blocking ? t.blockStarts : t.blockEnds).push_back(now);
        EXPECT_EQ(a.GetBool(AnimatorParams::IsBlocking), blocking);
      }
      if (e.goingToAttack != going) {
        going = !going;
        if (!going) t.attackEnds.push_back(now);
      }
      if (e.attackTimes.size() != attacks) {
        attacks = e.attackTimes.size();
        if (!e.isBlocking && !warning->Object().ActiveSelf()) t.warnedOnEveryAttack = false;
      }
    }
    return t;
  }
};

// Each attack: the warning at T, the strike window from T + 0.5 to T + 0.6, the routine's end at
// T + 1.6 and the next attack at T + 2.5 or T + 3.5. An enemy other than boss 2 never blocks;
// boss 2 follows two attacks in five with a block, 2 or 3 s after the strike opened, and its
// next attack comes 2 or 3 s after the block's end.
TEST_F(EnemyAttackTest, AttacksFollowTheirTimelineAndOnlyBossTwoBlocks) {
  struct Case {
    const char* what;
    int bossIndex;
    bool blocks;
  };
  const Case cases[] = {{"ordinary enemy", -1, false}, {"boss 1", 1, false}, {"boss 2", 2, true}};
  for (const Case& c : cases) {
    ProbeEnemy& e = StandingBoss(c.bossIndex);
    e.Invoke("AttackRandomlyF", 0.f);
    const Timeline t = Run(e, 240.0);
    const std::vector<double>& attacks = e.attackTimes;
    ASSERT_GT(attacks.size(), 40u) << c.what;
    EXPECT_TRUE(t.warnedOnEveryAttack) << c.what;
    EXPECT_GE(t.attackClips.size(), 8u) << c.what << ": attack clips 0..9 at random";
    EXPECT_LE(*t.attackClips.rbegin(), 9) << c.what;
    ASSERT_GE(t.strikeStarts.size(), attacks.size() - 1) << c.what;
    ASSERT_GE(t.strikeEnds.size(), attacks.size() - 1) << c.what;
    ASSERT_GE(t.attackEnds.size(), attacks.size() - 1) << c.what;
    EXPECT_EQ(e.blockCalls > 0, c.blocks) << c.what;

    std::set<int> gaps;  // whole seconds between a strike (or a block's end) and the next attack
    std::size_t block = 0;
    for (std::size_t i = 0; i + 1 < attacks.size(); ++i) {
      const double at = attacks[i];
      EXPECT_TRUE(Near(t.strikeStarts[i], at + 0.5)) << c.what << ", attack " << i;
      EXPECT_TRUE(Near(t.strikeEnds[i], at + 0.6)) << c.what << ", attack " << i;
      EXPECT_TRUE(Near(t.attackEnds[i], at + 1.6)) << c.what << ", attack " << i;
      const double strike = at + 0.5;
      double from = strike;
      if (block < e.blockTimes.size() && e.blockTimes[block] < attacks[i + 1]) {
        EXPECT_TRUE(NearOneOf(e.blockTimes[block] - strike, {2.0, 3.0})) << c.what << ", block " << block;
        EXPECT_TRUE(Near(t.blockEnds[block] - t.blockStarts[block], EnemyController::kBlockSeconds)) << c.what;
        from = t.blockEnds[block];
        ++block;
      }
      const double gap = attacks[i + 1] - from;
      EXPECT_TRUE(NearOneOf(gap, {2.0, 3.0})) << c.what << ", after attack " << i << ": " << gap;
      gaps.insert(static_cast<int>(std::lround(gap)));
    }
    EXPECT_EQ(gaps, (std::set<int>{2, 3})) << c.what << ": both delays occur";
    if (c.blocks) {
      const double share = static_cast<double>(e.blockCalls) / static_cast<double>(attacks.size());
      EXPECT_GT(share, 0.25) << c.what;
      EXPECT_LT(share, 0.55) << c.what;
    }
    scene->Destroy(e.Object());
    Frames(1);
  }
}

// An attack that falls inside a block is put off by 2 s, as often as it takes; a block begun
// during another extends it. The put-off attack carries the chain on: the block's end adds no
// second one beside it (that would double the boss's warned strikes).
TEST_F(EnemyAttackTest, AnAttackDueDuringABlockIsPutOffUntilTheBlockEnds) {
  ProbeEnemy& e = StandingBoss(-1);
  const double t0 = clock().Time() + kFrame;  // when calls made now with delay 0 fire
  e.Invoke("BlockRandomlyF", 0.f);
  e.Invoke("AttackRandomlyF", 0.5f);
  e.Invoke("BlockRandomlyF", 1.9f);
  const Timeline t = Run(e, 9.0);
  ASSERT_GE(e.attackTimes.size(), 4u);
  EXPECT_TRUE(Near(e.attackTimes[0], t0 + 0.5)) << "inside the first block";
  EXPECT_TRUE(Near(e.attackTimes[1], t0 + 2.5)) << "inside the second block";
  EXPECT_TRUE(Near(e.attackTimes[2], t0 + 4.5)) << "after the blocks";
  ASSERT_EQ(t.blockStarts.size(), 1u) << "one continuous block";
  EXPECT_TRUE(Near(t.blockEnds[0], t0 + 3.9));
  ASSERT_FALSE(t.strikeStarts.empty());
  EXPECT_TRUE(Near(t.strikeStarts[0], t0 + 5.0)) << "no attack ran before 4.5";
  EXPECT_TRUE(NearOneOf(e.attackTimes[3] - t.strikeStarts[0], {2.0, 3.0})) << "the put-off attack's own next";
  EXPECT_EQ(e.attackTimes.size(), 4u) << "one chain";
}

// After game over a routine already running finishes its steps, but every attack it or
// anything else schedules is cancelled before it is due.
TEST_F(EnemyAttackTest, AfterGameOverARunningAttackFinishesAndNoneFollows) {
  ProbeEnemy& e = StandingBoss(2);
  e.Invoke("AttackRandomlyF", 0.f);
  Frames(12);  // 0.2 s into the warning
  ASSERT_TRUE(e.goingToAttack);
  const double at = e.attackTimes.at(0);
  match->GameOver();
  const Timeline t = Run(e, 6.0);
  ASSERT_EQ(t.strikeStarts.size(), 1u);
  EXPECT_TRUE(Near(t.strikeStarts[0], at + 0.5));
  EXPECT_TRUE(Near(t.strikeEnds[0], at + 0.6));
  ASSERT_EQ(t.attackEnds.size(), 1u);
  EXPECT_TRUE(Near(t.attackEnds[0], at + 1.6));
  EXPECT_EQ(e.attackCalls, 1) << "no further attack";
  EXPECT_FALSE(e.isFighting);
}

// Out of range the enemy chases, steering five times a second; at the stopping distance it
// stops steering, faces the player and schedules its first attack 3 or 4 s later. When the
// player leaves, it chases again at once, dropping the attacks to come but finishing the one
// under way.
TEST_F(EnemyAttackTest, ItChasesToTheStoppingDistanceThenFightsAndChasesAgainWhenLeft) {
  match->StartGame();
  Frames(1);
  ProbeEnemy& e = *Enemies().front();
  const Animator& a = *e.Object().GetComponent<Animator>();
  EXPECT_FALSE(e.isFighting);
  EXPECT_TRUE(a.GetBool(AnimatorParams::Move));
  EXPECT_TRUE(e.agent->updateRotation);

  const int steeredBefore = e.steerCalls;
  Frames(60);
  EXPECT_GE(e.steerCalls - steeredBefore, 5) << "steering every 0.2 s";
  EXPECT_NEAR(glm::distance(e.agent->Destination(), player->GetTransform().Position()), 0.f, 0.05f);

  double arrived = -1.0;
  for (int i = 0; i < 600 && arrived < 0.0; ++i) {
    Frames(1);
    if (e.isFighting) arrived = clock().Time();
  }
  ASSERT_GT(arrived, 0.0) << "it reached the player";
  EXPECT_LE(glm::distance(e.GetTransform().Position(), player->GetTransform().Position()), kStoppingDistance);
  EXPECT_FALSE(a.GetBool(AnimatorParams::Move));
  EXPECT_FALSE(e.agent->updateRotation);
  EXPECT_FALSE(e.IsInvoking("SetAgentDestination"));
  EXPECT_TRUE(e.IsInvoking("AttackRandomlyF"));
  const int steered = e.steerCalls;

  for (int i = 0; i < 300 && e.attackTimes.empty(); ++i) Frames(1);
  ASSERT_EQ(e.attackTimes.size(), 1u);
  EXPECT_TRUE(NearOneOf(e.attackTimes[0] - arrived, {3.0, 4.0})) << e.attackTimes[0] - arrived;
  EXPECT_EQ(e.steerCalls, steered) << "no steering while fighting";
  const glm::vec3 toPlayer = glm::normalize(player->GetTransform().Position() - e.GetTransform().Position());
  EXPECT_GT(glm::dot(e.GetTransform().Forward(), toPlayer), 0.99f) << "it faces the player";

  // The player walks off during the warning: chasing again, the running attack goes on.
  player->GetTransform().SetPosition({6.f, 0.f, -6.f});
  Frames(1);
  EXPECT_FALSE(e.isFighting);
  EXPECT_TRUE(a.GetBool(AnimatorParams::Move));
  EXPECT_TRUE(e.agent->updateRotation);
  EXPECT_FALSE(e.IsInvoking("AttackRandomlyF"));
  EXPECT_TRUE(e.IsInvoking("SetAgentDestination"));
  EXPECT_TRUE(e.goingToAttack);
  const Timeline t = Run(e, 1.0);
  ASSERT_EQ(t.strikeStarts.size(), 1u) << "the attack under way struck";
  EXPECT_TRUE(Near(t.strikeStarts[0], e.attackTimes[0] + 0.5));
}

// An enemy that is already within the stopping distance on its first frame never changes to
// fighting, so it schedules no attack until it has left the range and come back.
TEST_F(EnemyAttackTest, AnEnemyInRangeOnItsFirstFrameWaitsToLeaveAndComeBack) {
  ProbeEnemy& e = MakeDressedEnemy("Close", {0, 0, 1});
  Frames(1);
  ASSERT_EQ(e.target.Get(), &player->Object());
  Run(e, 8.0);
  EXPECT_TRUE(e.isFighting);
  EXPECT_EQ(e.attackCalls, 0);
  EXPECT_FALSE(e.IsInvoking("AttackRandomlyF"));
  EXPECT_FALSE(warning->Object().ActiveSelf());

  player->GetTransform().SetPosition({0.f, 0.f, -8.f});
  Frames(1);
  EXPECT_FALSE(e.isFighting) << "left the range: chasing";
  double back = -1.0;
  for (int i = 0; i < 600 && back < 0.0; ++i) {
    Frames(1);
    if (e.isFighting) back = clock().Time();
  }
  ASSERT_GT(back, 0.0) << "it caught up";
  Run(e, 4.1);
  ASSERT_EQ(e.attackCalls, 1);
  EXPECT_TRUE(NearOneOf(e.attackTimes[0] - back, {3.0, 4.0}));
}

// An enemy's blow sounds a blow clip, or a blade clip for a "Melee" attack, over what plays.
TEST_F(EnemyAttackTest, ABlowSoundsABladeOnlyForMelee) {
  ProbeEnemy& e = StandingBoss(-1);
  struct Case {
    const char* text;
    const char* clip;
  };
  for (const Case c : {Case{"Melee", "sword"}, Case{"Punch", "blow"}, Case{"melee", "blow"}, Case{"", "blow"}}) {
    EXPECT_EQ(e.Object().SendCall("Attack", std::string(c.text)), 1) << c.text;
    Frames(1);
    const std::vector<std::string> sounds = BlowSounds();
    ASSERT_EQ(sounds.size(), 1u) << c.text;
    EXPECT_EQ(sounds[0].rfind(c.clip, 0), 0u) << c.text << ": " << sounds[0];
    e.attackAudio->Stop();
  }
}

}  // namespace
