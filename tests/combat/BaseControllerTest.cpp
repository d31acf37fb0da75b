#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "combat/FighterFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"

using namespace platform;
using NALVEX::Gumbrawl::BaseController;

namespace {

class BaseControllerTest : public FighterFixture {
 protected:
  static std::vector<Transform*> PunchAudioChildren(const SceneObject& fighter) {
    std::vector<Transform*> out;
    for (Transform* child : fighter.GetTransform().Children())
      if (child->Object().Name() == "PunchAudio") out.push_back(child);
    return out;
  }
  // The one "PunchAudio" child, checked to sit at the fighter's position with the settings
  // of a blow player, and to be the player the fighter plays its blows on.
  static void ExpectOnePunchAudio(const SceneObject& fighter, const Ref<AudioSource>& attackAudio,
                                  const std::string& what) {
    const std::vector<Transform*> children = PunchAudioChildren(fighter);
    ASSERT_EQ(children.size(), 1u) << what;
    const glm::vec3 at = children[0]->Position();
    const glm::vec3 want = fighter.GetTransform().Position();
    EXPECT_NEAR(at.x, want.x, 1e-5f) << what;
    EXPECT_NEAR(at.y, want.y, 1e-5f) << what;
    EXPECT_NEAR(at.z, want.z, 1e-5f) << what;
    const auto* source = children[0]->Object().GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr) << what;
    EXPECT_EQ(source->priority, 0) << what;
    EXPECT_FALSE(source->playOnAwake) << what;
    EXPECT_FALSE(source->IsPlaying()) << what;
    EXPECT_EQ(attackAudio.Get(), source) << what;
  }
};

TEST_F(BaseControllerTest, EachFighterGetsOnePunchAudioChildOnItsFirstFrame) {
  const glm::vec3 at{3.f, 0.5f, -2.f};
  const glm::quat turned = QuatFromEuler({0.f, 90.f, 0.f});
  ProbePlayer& fighter = MakePlayer(at);
  fighter.GetTransform().SetRotation(turned);
  ProbeEnemy& enemy = MakeEnemy("Enemy", at + glm::vec3(5, 0, 0));
  EXPECT_TRUE(PunchAudioChildren(fighter.Object()).empty()) << "made on the first frame, not at creation";

  Frames(1);
  ExpectOnePunchAudio(fighter.Object(), fighter.attackAudio, "player");
  ExpectOnePunchAudio(enemy.Object(), enemy.attackAudio, "enemy");
  Frames(5);
  ExpectOnePunchAudio(fighter.Object(), fighter.attackAudio, "player, later frames");

  // A copy of a fighter that has started brings its child along and makes no second one; its
  // blows play on its own child, not on the original's.
  SceneObject& copy = scene->Instantiate(enemy.Object(), {-4, 0, 1}, turned);
  Frames(1);
  auto* copied = copy.GetComponent<ProbeEnemy>();
  ExpectOnePunchAudio(copy, copied->attackAudio, "copy of a started enemy");
  EXPECT_NE(copied->attackAudio.Get(), enemy.attackAudio.Get());
}

TEST_F(BaseControllerTest, DeadLogsEveryCallAndStaysDead) {
  ProbeEnemy& enemy = MakeEnemy("Enemy", {0, 0, 0});
  Frames(1);
  EXPECT_FALSE(enemy.isDead);
  LogCapture log;
  enemy.Dead();
  EXPECT_TRUE(enemy.isDead);
  enemy.Dead();
  EXPECT_TRUE(enemy.isDead);
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"DEAD", "DEAD"}));
}

// Animation events reach both fighters by name. Each replaces the base's Attack, so "ATTACK" is
// never logged; the enemy keeps the base's random animation, which only logs, while the
// player's chooses a move instead.
TEST_F(BaseControllerTest, AnimationEventsReachTheFightersOperationsByName) {
  ProbeEnemy& enemy = MakeEnemy("Enemy", {0, 0, 0});
  ProbePlayer& fighter = MakePlayer({4, 0, 0});
  Frames(1);
  struct Case {
    const char* what;
    BaseController* fighter;
    const char* call;
    CallArg arg;
    bool randomLine;
  };
  const Case cases[] = {
      {"enemy, melee blow", &enemy, "Attack", std::string("Melee"), false},
      {"enemy, blow without text", &enemy, "Attack", CallArg{}, false},
      {"enemy, random animation", &enemy, "PlayRandomAnimation", CallArg{}, true},
      {"player, blow", &fighter, "Attack", std::string("Kick"), false},
      {"player, random animation", &fighter, "PlayRandomAnimation", CallArg{}, false},
  };
  for (const Case& c : cases) {
    LogCapture log;
    EXPECT_EQ(c.fighter->Object().SendCall(c.call, c.arg), 1) << c.what;
    const auto& lines = log.Lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "ATTACK"), 0) << c.what;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "RANDOM ANIMATION PLAYED"), c.randomLine ? 1 : 0) << c.what;
  }
  EXPECT_NE(fighter.moveNumber, 0) << "the player's random animation chose a move";
}

}  // namespace
