// The end of a wave and the way to the next: the score board's timeline (payment, waits,
// count-up, coin flights, coin sound, buttons), confetti, doubled claims, saturation at the
// 32-bit limit, the next wave after a win and after a loss, and the state dump's sections.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "MatchFixture.h"
#include "platform/dump/StateDump.h"
#include "platform/time/Clock.h"
#include "rage/TimeManager.h"

namespace match_test {
namespace {

constexpr int kBoardFrame = 180;        // 3 s
constexpr int kFlightEvery = 12;        // 0.2 s
constexpr int kCountUpFrames = 135;     // 2.25 s
constexpr int kPitchFrames = 120;       // 2 s
constexpr int kNextWaveFrame = 420;     // 7 s
constexpr int kClaimEndFrames = 240;    // ten flights and 2 s

class ScoreBoard : public MatchFixture {
 protected:
  /// Starts the wave as the play control does (the menu goes down, the controls come up).
  void Play() {
    menu->SetActive(false);
    controls->SetActive(true);
    Gc().StartGame();
  }
  void Win() {
    Play();
    while (!Gc().isGameOver) {
      auto living = Living();
      ASSERT_FALSE(living.empty());
      Fall(*living.front());
    }
  }
  void Lose() {
    Play();
    player->isDead = true;
    Gc().GameOver();
  }

  /// The coin effects in flight, in sibling order.
  std::vector<platform::SceneObject*> Coins() const {
    std::vector<platform::SceneObject*> out;
    for (platform::Transform* child : canvas->GetTransform().Children())
      if (child->Object().Name() == "CoinVFX" && !child->Object().IsDestroying()) out.push_back(&child->Object());
    return out;
  }
  /// A flight begun this frame: its coin has not left the origin yet.
  bool FlightBegun() const {
    for (platform::SceneObject* coin : Coins())
      if (coin->GetTransform().LocalPosition() == kOriginLocal) return true;
    return false;
  }
  std::vector<platform::SceneObject*> Confetti() const {
    std::vector<platform::SceneObject*> out;
    for (platform::Transform* root : scene->Roots())
      if (root->Object().Name() == "Confetti") out.push_back(&root->Object());
    return out;
  }
  static bool Shown(const platform::Animator* button, const char* state) {
    return button->Object().ActiveInHierarchy() && button->Enabled() && button->CurrentStateIsNamed(0, state);
  }
  int FinalShown() const { return std::stoi(finalText->GetText()); }
};

TEST_F(ScoreBoard, AWonWaveWith1200CoinsPaysAtOnceAndCountsUpTo1700ThreeSecondsLater) {
  Build({{1, 1}});
  wallet->Coins(1200);
  Win();
  EXPECT_EQ(wallet->Coins(), 1700);
  EXPECT_EQ(earnedText->GetText(), "500");
  EXPECT_EQ(resultImage->sprite, "win");
  EXPECT_TRUE(winAudio->IsPlaying());
  EXPECT_FALSE(loseAudio->IsPlaying());
  EXPECT_FALSE(scoreBoard->ActiveSelf());
  EXPECT_FALSE(controls->ActiveSelf());

  Frames(kBoardFrame - 1);
  EXPECT_FALSE(scoreBoard->ActiveSelf()) << "the board waits 3 scaled seconds";
  EXPECT_FALSE(menu->ActiveSelf());
  Frames(1);
  EXPECT_TRUE(scoreBoard->ActiveSelf());
  EXPECT_TRUE(menu->ActiveSelf());
  EXPECT_FALSE(controls->ActiveSelf());
  const platform::Animator* claim = Gc().claimButton.Get();
  ASSERT_TRUE(Shown(claim, "ClaimAppear"));
  EXPECT_LT(claim->CurrentStateInfo(0).normalizedTime, 0.05f) << "played from its start";
  EXPECT_FALSE(Gc().nextWaveButton->Object().ActiveSelf());

  // Exponential ease-out: past three quarters of the way in the first quarter of the time,
  // one coin short a frame before the end, exactly the new balance at the end.
  std::vector<int> counted;
  for (int f = 1; f <= kCountUpFrames + 5; ++f) {
    Frames(1);
    counted.push_back(FinalShown());
  }
  for (std::size_t i = 1; i < counted.size(); ++i) EXPECT_LE(counted[i - 1], counted[i]) << "frame " << i;
  EXPECT_GT(counted.front(), 1200);
  EXPECT_GE(counted[kCountUpFrames / 4 - 1], 1600);
  EXPECT_EQ(counted[kCountUpFrames - 2], 1699);
  EXPECT_EQ(counted[kCountUpFrames - 1], 1700);
  EXPECT_EQ(counted.back(), 1700);
}

// Frame by frame from the fall of the last enemy: ten coin flights every 0.2 s from 3.0 s, the
// coin sound restarted by each flight while its pitch rises to 2 over 2 s, then at 7.0 s the
// sound stopped at pitch 1 and the next-wave button shown.
TEST_F(ScoreBoard, TheBoardsTimelineFrameByFrame) {
  Build({{1, 1}});
  Win();
  std::vector<int> flightFrames;
  int nextWaveFrame = 0;
  float pitchAtHalf = 0.f;
  for (int f = 1; f <= kNextWaveFrame + 10; ++f) {
    const float pitchBefore = coinAudio->pitch;
    Frames(1);
    if (FlightBegun()) {
      flightFrames.push_back(f);
      EXPECT_TRUE(coinAudio->IsPlaying());
      EXPECT_LT(coinAudio->Time(), 1e-6f) << "played from its start at frame " << f;
    }
    const float pitch = coinAudio->pitch;
    if (f <= kBoardFrame) {
      EXPECT_EQ(pitch, 1.f) << "frame " << f;
    } else if (f <= kBoardFrame + kPitchFrames) {
      EXPECT_GT(pitch, pitchBefore) << "rising at frame " << f;
    } else if (f < kNextWaveFrame) {
      EXPECT_EQ(pitch, 2.f) << "frame " << f;
    }
    if (f == kBoardFrame + kPitchFrames / 2) pitchAtHalf = pitch;
    if (!nextWaveFrame && Gc().nextWaveButton->Object().ActiveInHierarchy()) nextWaveFrame = f;
  }
  std::vector<int> expected;
  for (int k = 0; k < 10; ++k) expected.push_back(kBoardFrame + k * kFlightEvery);
  EXPECT_EQ(flightFrames, expected);
  EXPECT_NEAR(pitchAtHalf, 1.25f, 0.01f) << "quadratic ease-in: a quarter of the rise at half the time";
  EXPECT_EQ(nextWaveFrame, kNextWaveFrame);
  EXPECT_TRUE(Shown(Gc().nextWaveButton.Get(), "NextWaveButtonAppear"));
  EXPECT_EQ(coinAudio->pitch, 1.f);
  EXPECT_FALSE(coinAudio->IsPlaying());
  EXPECT_TRUE(Shown(Gc().claimButton.Get(), "ClaimAppear")) << "the claim button stays";
}

TEST_F(ScoreBoard, ACoinFliesFromTheOriginToTheTargetWhichShakesAndSettles) {
  Build({{1, 1}});
  Win();
  Frames(kBoardFrame);
  const auto coins = Coins();
  ASSERT_EQ(coins.size(), 1u);
  platform::Transform& coin = coins.front()->GetTransform();
  EXPECT_EQ(coin.Parent(), &canvas->GetTransform()) << "a child of the origin's parent";
  EXPECT_NEAR(glm::distance(coin.Position(), kCanvasAt + kOriginLocal), 0.f, 1e-5f);
  EXPECT_EQ(coin.LocalRotation(), glm::quat(1.f, 0.f, 0.f, 0.f));
  const platform::Ref<platform::SceneObject> first(coins.front());
  Frames(kFlightEvery / 2);
  ASSERT_TRUE(first);
  const glm::vec3 target = kCanvasAt + kTargetLocal;
  const float halfWay = glm::distance(first->GetTransform().Position(), kCanvasAt + kOriginLocal) /
                        glm::distance(target, kCanvasAt + kOriginLocal);
  EXPECT_NEAR(halfWay, 0.0625f, 0.01f) << "quadratic ease-in: a sixteenth of the way at a quarter of the time";

  // The target shakes 0.4 s after the flight began, for 0.1 s, within its amounts, then settles.
  bool shook = false;
  for (int f = 0; f < 24; ++f) {
    Frames(1);
    const glm::vec3 scale = coinTarget->GetTransform().LocalScale();
    EXPECT_LE(std::abs(scale.x - 1.f), 0.125f + 1e-5f);
    EXPECT_LE(std::abs(scale.y - 1.f), 0.25f + 1e-5f);
    EXPECT_EQ(scale.z, 1.f);
    shook = shook || scale != glm::vec3(1.f);
  }
  EXPECT_TRUE(shook);
  EXPECT_FALSE(first) << "each coin is destroyed 0.4 scaled seconds after it began";
  Frames(kNextWaveFrame);
  EXPECT_TRUE(Coins().empty());
  EXPECT_EQ(coinTarget->GetTransform().LocalScale(), glm::vec3(1.f));
}

TEST_F(ScoreBoard, FiveConfettiBurstsAroundTheFighterEvery0Point4Seconds) {
  Build({{1, 1}});
  Play();
  const glm::vec3 centre = player->GetTransform().Position() + glm::vec3(0.f, 1.f, 0.f);
  Fall(*Living().front());
  std::vector<int> burstFrames{0};
  EXPECT_EQ(Confetti().size(), 1u) << "the first burst is part of the win itself";
  for (int f = 1; f <= 200; ++f) {
    const std::size_t before = Confetti().size();
    Frames(1);
    if (Confetti().size() > before) burstFrames.push_back(f);
  }
  EXPECT_EQ(burstFrames, (std::vector<int>{0, 24, 48, 72, 96}));
  for (platform::SceneObject* burst : Confetti()) {
    EXPECT_LE(glm::distance(burst->GetTransform().Position(), centre), 2.f + 1e-5f);
    EXPECT_EQ(burst->GetTransform().Rotation(), glm::quat(1.f, 0.f, 0.f, 0.f));
  }
}

TEST_F(ScoreBoard, UnderSlowMotionTheScaledWaitsStretchAndCoinsStillFlyInRealTime) {
  scene->CreateObject("TimeManager").AddComponent<NALVEX::Gumbrawl::TimeManager>();
  Build({{1, 1}});
  Play();
  Frames(1);  // the enemy's first frame
  const double scaledAtFall = clock().Time();
  const double realAtFall = clock().UnscaledTime();
  static_cast<FallingEnemy*>(Living().front())->Dead();  // the last enemy's own fall starts slow motion
  bool slowed = false;
  int frames = 0;
  while (!scoreBoard->ActiveSelf() && frames < 600) {
    Frames(1);
    ++frames;
    slowed = slowed || platform::Time::timeScale() < 1.f;
  }
  ASSERT_TRUE(slowed);
  ASSERT_TRUE(scoreBoard->ActiveSelf());
  // Two real seconds at 0.2 give 0.4 scaled ones: the board opens 1.6 real seconds late.
  EXPECT_NEAR(clock().Time() - scaledAtFall, 3.0, 1.0 / 60 + 1e-6);
  EXPECT_NEAR(clock().UnscaledTime() - realAtFall, 4.6, 2.0 / 60);

  // A flight while the game runs at a quarter speed: its coin arrives after 0.4 real seconds
  // and lives on until 0.4 scaled seconds have passed.
  platform::Time::SetTimeScale(0.25f);
  Frames(2 * kFlightEvery);
  const glm::vec3 target = kCanvasAt + kTargetLocal;
  const auto coins = Coins();
  ASSERT_FALSE(coins.empty());
  EXPECT_NEAR(glm::distance(coins.front()->GetTransform().Position(), target), 0.f, 1e-4f);
}

TEST_F(ScoreBoard, ALostWavePays150WithTheLoseSoundAndPictureAndNoConfettiOrSave) {
  Build({{1, 1}});
  wallet->Coins(40);
  Lose();
  EXPECT_EQ(wallet->Coins(), 190);
  EXPECT_EQ(earnedText->GetText(), "150");
  EXPECT_EQ(resultImage->sprite, "lose");
  EXPECT_TRUE(loseAudio->IsPlaying());
  EXPECT_FALSE(winAudio->IsPlaying());
  Frames(kBoardFrame);
  EXPECT_TRUE(scoreBoard->ActiveSelf());
  Frames(kCountUpFrames);
  EXPECT_EQ(finalText->GetText(), "190");
  Frames(kNextWaveFrame - kBoardFrame - kCountUpFrames);
  EXPECT_TRUE(Shown(Gc().nextWaveButton.Get(), "NextWaveButtonAppear"));
  EXPECT_TRUE(Confetti().empty());
  EXPECT_FALSE(engine->GetSettings().HasKey("SubLevelIndex"));
}

TEST_F(ScoreBoard, ClaimsPayWhatTheLabelShowsOnceMoreAndDoubleIt) {
  Build({{1, 1}});
  Win();
  Frames(kNextWaveFrame);
  ASSERT_EQ(wallet->Coins(), 500);

  Gc().ClaimDoubleRewards();
  EXPECT_EQ(wallet->Coins(), 1000);
  EXPECT_EQ(earnedText->GetText(), "1000");
  EXPECT_EQ(coinAudio->pitch, 1.f);
  Frames(kCountUpFrames);
  EXPECT_EQ(finalText->GetText(), "1000");
  Frames(kClaimEndFrames - kCountUpFrames - 1);
  EXPECT_EQ(coinAudio->pitch, 2.f);
  Frames(1);
  EXPECT_EQ(coinAudio->pitch, 1.f) << "the claim stops the coin sound after ten flights and 2 s";
  EXPECT_FALSE(coinAudio->IsPlaying());

  Gc().ClaimDoubleRewards();
  EXPECT_EQ(wallet->Coins(), 2000);
  EXPECT_EQ(earnedText->GetText(), "2000");
  Frames(kCountUpFrames);
  EXPECT_EQ(finalText->GetText(), "2000");
  // Neither claim touched the buttons.
  EXPECT_TRUE(Shown(Gc().claimButton.Get(), "ClaimAppear"));
  EXPECT_TRUE(Shown(Gc().nextWaveButton.Get(), "NextWaveButtonAppear"));
}

TEST_F(ScoreBoard, AClaimDuringTheCountUpRunsBesideItAndEndsOnTheHigherBalance) {
  Build({{1, 1}});
  Win();
  Frames(kBoardFrame + 10);
  Gc().ClaimDoubleRewards();
  EXPECT_EQ(wallet->Coins(), 1000);
  int lowest = INT_MAX;
  for (int f = 0; f < kCountUpFrames + 10; ++f) {
    Frames(1);
    lowest = std::min(lowest, FinalShown());
  }
  EXPECT_GE(lowest, 500) << "the later count-up writes last in every frame";
  EXPECT_EQ(finalText->GetText(), "1000");
  // Both sets of flights: ten more begun by the claim, the last of them 1.8 s after it.
  EXPECT_FALSE(Gc().nextWaveButton->Object().ActiveSelf());
  Frames(kNextWaveFrame - kBoardFrame);
  EXPECT_TRUE(Gc().nextWaveButton->Object().ActiveSelf());
}

TEST_F(ScoreBoard, CoinIncrementWritesTheWholePartTowardZeroWithinTheIntegerRange) {
  Build({{1, 1}});
  struct Case {
    float value;
    const char* shown;
  };
  const Case cases[] = {
      {99.9f, "99"},
      {0.5f, "0"},
      {-0.5f, "0"},
      {-1.7f, "-1"},
      {1700.f, "1700"},
      {2147483647.f, "2147483647"},  // rounds to 2^31 as a float
      {3e9f, "2147483647"},
      {-3e9f, "-2147483648"},
      {std::numeric_limits<float>::quiet_NaN(), "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    ASSERT_TRUE(Gc().SendCall("CoinIncrement", c.value)) << "reachable by name, as tweens call it";
    EXPECT_EQ(finalText->GetText(), c.shown);
  }
}

// Repeated doubled claims double the label each time; sums stop at the 32-bit limit instead of
// wrapping the wallet into debt. A label that is not a number of coins pays nothing.
TEST_F(ScoreBoard, CoinSumsSaturateAtTheLimitAndABadLabelPaysNothing) {
  Build({{1, 1}});
  struct Case {
    const char* name;
    int balance;
    const char* earned;
    int balanceAfter;
    const char* earnedAfter;
    const char* finalAfter;
    bool refused;
  };
  const Case cases[] = {
      {"ordinary", 300, "500", 800, "1000", "800", false},
      {"a debt is paid down", -200, "500", 300, "1000", "300", false},
      {"just below the limit", INT_MAX - 100, "500", INT_MAX, "1000", "2147483647", false},
      {"a full wallet stays full", INT_MAX, "500", INT_MAX, "1000", "2147483647", false},
      {"the doubled label stops at the limit", 0, "1500000000", 1500000000, "2147483647", "1500000000", false},
      {"both at once", 1000000000, "1500000000", INT_MAX, "2147483647", "2147483647", false},
      {"not a number", 300, "five", 300, "five", "300", true},
      {"negative", 300, "-5", 300, "-5", "300", true},
      {"trailing text", 300, "500 coins", 300, "500 coins", "300", true},
      {"empty", 300, "", 300, "", "300", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    wallet->Coins(c.balance);
    earnedText->SetText(c.earned);
    finalText->SetText(std::to_string(c.balance));
    platform::LogCapture log;
    Gc().ClaimDoubleRewards();
    EXPECT_EQ(wallet->Coins(), c.balanceAfter);
    EXPECT_EQ(earnedText->GetText(), c.earnedAfter);
    Frames(kClaimEndFrames);
    EXPECT_EQ(finalText->GetText(), c.finalAfter);
    EXPECT_EQ(log.Contains("not a number of coins"), c.refused);
  }

  // The board's own payment saturates too.
  wallet->Coins(INT_MAX - 100);
  Win();
  EXPECT_EQ(wallet->Coins(), INT_MAX);
  EXPECT_EQ(earnedText->GetText(), "500");
  Frames(kBoardFrame + kCountUpFrames);
  EXPECT_EQ(finalText->GetText(), "2147483647");
}

struct NextWaveCase {
  const char* name;
  RosterLayout layout;
  int storedWave;
  int level, wave;  // after the button
};

TEST_F(ScoreBoard, NextWaveAfterAWinMovesOnAndSetsTheMatchUpAgain) {
  const NextWaveCase cases[] = {
      {"an ordinary wave", {{1, 1, 1}, {1}}, 0, 0, 1},
      {"a boss wave", {{1, 1}, {1}}, 1, 1, 0},
  };
  for (const NextWaveCase& c : cases) {
    SCOPED_TRACE(c.name);
    scene = &engine->LoadScene(c.name, [](platform::Scene&) {});
    Store(0, c.storedWave, 0);
    Build(c.layout);
    Win();
    Frames(kNextWaveFrame);
    ASSERT_TRUE(Gc().nextWaveButton->Object().ActiveInHierarchy());
    Gc().NextWave();
    EXPECT_EQ(Gc().LevelIndex(), c.level);
    EXPECT_EQ(Gc().SubLevelIndex(), c.wave);
    EXPECT_EQ(Gc().totalEnemiesKilled, 0);
    EXPECT_FALSE(scoreBoard->ActiveSelf());
    for (const auto* button : {Gc().claimButton.Get(), Gc().nextWaveButton.Get()}) {
      EXPECT_FALSE(button->Object().ActiveSelf());
      EXPECT_FALSE(button->Enabled());
    }
    EXPECT_TRUE(menu->ActiveSelf());
    EXPECT_FALSE(input->isDisabled);
    EXPECT_TRUE(Gc().isGameOver) << "until play is pressed";
    // The camera glides to the front of the fighter.
    const platform::Transform& fighter = player->GetTransform();
    EXPECT_TRUE(rageCam->isOn);
    EXPECT_NEAR(glm::distance(rageCam->Target(), fighter.Position() + 3.f * fighter.Forward() + 1.25f * fighter.Up()),
                0.f, 1e-4f);
    // And the next wave plays.
    Play();
    EXPECT_FALSE(Gc().isGameOver);
    EXPECT_EQ(Living().size(), 1u);
  }
}

TEST_F(ScoreBoard, NextWaveAfterALostBossWaveKeepsTheHurtBossWithFullHealthAndTheWave) {
  Store(0, 1, 0);
  Build({{1, 1}});
  Play();
  Frames(1);  // the boss's first frame gives it its starting health
  EnemyController* boss = bosses[0];
  boss->currentHealth = 2;
  Lose();
  EXPECT_EQ(earnedText->GetText(), "150");
  Frames(kNextWaveFrame);
  Gc().NextWave();
  Frames(1);
  EXPECT_FALSE(boss->Object().IsDestroying());
  EXPECT_EQ(boss->currentHealth, boss->startingHealth);
  EXPECT_EQ(Living(), std::vector<EnemyController*>{boss});
  EXPECT_EQ(Gc().SubLevelIndex(), 1);
  EXPECT_EQ(Gc().totalEnemiesKilled, 0);
  EXPECT_FALSE(player->isDead);
  EXPECT_FALSE(scoreBoard->ActiveSelf());
  EXPECT_TRUE(menu->ActiveSelf());
  EXPECT_FALSE(input->isDisabled);
  Play();
  EXPECT_EQ(Living(), std::vector<EnemyController*>{boss});
  EXPECT_TRUE(boss->isLastEnemy);
}

TEST_F(ScoreBoard, TheStateDumpShowsTheBoardWhileTheControllerRuns) {
  using platform::StateDump;
  Build({{1, 1}});
  StateDump::Json dump = StateDump::Build(*engine);
  EXPECT_EQ(dump["scoreBoard"], (StateDump::Json{{"shown", false},
                                                 {"earned", ""},
                                                 {"final", ""},
                                                 {"claimShown", false},
                                                 {"nextWaveShown", false}}));
  Win();
  Frames(kNextWaveFrame);
  dump = StateDump::Build(*engine);
  EXPECT_EQ(dump["scoreBoard"], (StateDump::Json{{"shown", true},
                                                 {"earned", "500"},
                                                 {"final", "500"},
                                                 {"claimShown", true},
                                                 {"nextWaveShown", true}}));

  // A second controller removes itself and leaves the section of the first.
  platform::SceneObject& second = scene->CreateObject("Second");
  second.AddComponent<GameController>();
  Frames(1);
  EXPECT_TRUE(StateDump::Build(*engine).contains("scoreBoard"));
  // The scene goes, and its controller takes it away.
  scene = &engine->LoadScene("Empty", [](platform::Scene&) {});
  dump = StateDump::Build(*engine);
  EXPECT_FALSE(dump.contains("scoreBoard"));
}

}  // namespace
}  // namespace match_test
