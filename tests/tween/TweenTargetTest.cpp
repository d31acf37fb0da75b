/*
 * Checks how tweens relate to the objects they act on: who receives their steps, what ends them,
 * and which value they leave behind. Tweens are started through the fixture's tween system and
 * advanced in frames of 1/60 s, so a duration times 60 gives the number of steps. Counters and
 * lists filled by the callbacks show which steps ran and whether a tween completed or was merely
 * ended.
 */
#include <string>

#include "TweenFixture.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

using namespace platform;

namespace {

using TweenTargetTest = TweenFixture;

TEST_F(TweenTargetTest, StepByNameReachesTheTargetsComponentsOnly) {
  auto& probe = target->AddComponent<StepProbe>();
  auto& second = target->AddComponent<StepProbe>();
  auto& elsewhere = scene->CreateObject("Other").AddComponent<StepProbe>();
  tweens->ValueByName(*target, 1200.f, 1700.f, "FadeValue", {.time = 2.25f});
  Frames(135);
  ASSERT_EQ(probe.values.size(), 135u) << "2.25 s at 60 frames a second";
  EXPECT_EQ(probe.values.back(), 1700.f);
  // Index 13 is the 14th step, about a tenth of the 135, and 1450 lies midway between 1200 and
  // 1700.
  EXPECT_GT(probe.values[13], 1450.f) << "the default ease-out is past half way at a tenth";
  EXPECT_EQ(second.values, probe.values) << "every component that registered the name";
  EXPECT_TRUE(elsewhere.values.empty());

  LogCapture log;
  SceneObject& deaf = scene->CreateObject("Deaf");
  tweens->ValueByName(deaf, 0.f, 1.f, "CoinIncrement", {.time = 0.1f});
  Frames(6);
  int lines = 0;
  // Each matching line adds 1. The tween takes several steps in these 6 frames, so a message for
  // every step would push the sum above 1.
  for (const std::string& l : log.Lines()) lines += l.find("'CoinIncrement' reached no component of 'Deaf'") != std::string::npos;
  EXPECT_EQ(lines, 1) << "reported once, not every step";
}

TEST_F(TweenTargetTest, AFadeThatDestroysItsObjectEndsInThatStep) {
  auto& probe = target->AddComponent<StepProbe>();
  // Makes the probe destroy its own object from inside the step callback, while the tween system
  // is still delivering that step.
  probe.destroyAtZero = true;
  int completed = 0;
  const TweenHandle fade = tweens->ValueByName(*target, 1.f, 0.f, "FadeValue",
                                               {.time = 0.4f, .onComplete = [&] { ++completed; }});
  // At 2 s this tween would need 120 frames, so it can be over by frame 24 only because its object
  // is gone.
  const TweenHandle rise = tweens->MoveTo(*target, {0, 1.25f, 0}, {.time = 2.f});
  const Ref<SceneObject> popup = *target;
  // The fade lasts 0.4 s, or 24 frames, so the object must still exist after 23.
  Frames(23);
  EXPECT_TRUE(popup);
  Frames(1);
  EXPECT_FALSE(popup) << "destroyed in the step that set 0";
  EXPECT_EQ(completed, 1) << "the fade did complete";
  EXPECT_FALSE(tweens->IsAlive(fade));
  EXPECT_FALSE(tweens->IsAlive(rise)) << "the other tween ended with its object";
}

TEST_F(TweenTargetTest, TweensEndWithTheirTargetOrOwnerWithoutCompleting) {
  struct Case {
    const char* what;
    // Ends the tween in the way the case describes; t is the tween's target.
    std::function<void(SceneObject& t, Component& owner, TweenSystem& tw, TweenHandle h)> end;
  };
  const Case cases[] = {
      {"target destroyed", [](SceneObject& t, Component&, TweenSystem&, TweenHandle) { t.GetScene().Destroy(t); }},
      {"target's parent destroyed",
       [](SceneObject& t, Component&, TweenSystem&, TweenHandle) { t.GetScene().Destroy(t.GetTransform().Parent()->Object()); }},
      {"owner destroyed", [](SceneObject& t, Component& o, TweenSystem&, TweenHandle) { t.GetScene().Destroy(o); }},
      {"killed", [](SceneObject&, Component&, TweenSystem& tw, TweenHandle h) { EXPECT_TRUE(tw.Kill(h)); }},
      {"all killed on the target", [](SceneObject& t, Component&, TweenSystem& tw, TweenHandle) { EXPECT_EQ(tw.KillAll(t), 1); }},
      {"all killed on the owner's object",
       [](SceneObject&, Component& o, TweenSystem& tw, TweenHandle) { EXPECT_EQ(tw.KillAll(o.Object()), 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneObject& root = scene->CreateObject("Root");
    // The coin sits under a root so that one case can destroy its parent instead of the coin
    // itself.
    SceneObject& coin = scene->CreateObject("Coin", &root.GetTransform());
    auto& owner = scene->CreateObject("Owner").AddComponent<StepProbe>();
    // A case may destroy either object, so the cleanup below goes through references that can be
    // tested first.
    const Ref<SceneObject> rootRef = root, ownerRef = owner.Object();
    int steps = 0, completed = 0;
    // Target and owner are on separate objects, which lets each case end the tween through one of
    // them while the other lives on.
    const TweenHandle h = tweens->Value(coin, 0.f, 1.f, [&](float) { ++steps; },
                                        {.time = 1.f, .onComplete = [&] { ++completed; }, .owner = owner});
    Frames(10);
    c.end(coin, owner, *tweens, h);
    const int before = steps;
    // With the 10 frames before, this passes the tween's 60 frames, so a survivor would have
    // completed by now.
    Frames(70);
    EXPECT_LE(steps - before, 1) << "at most the step of the frame it was destroyed in";
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(tweens->IsAlive(h));
    EXPECT_EQ(tweens->Count(), 0u);
    EXPECT_FALSE(tweens->Kill(h)) << "a stale handle kills nothing";
    for (const Ref<SceneObject>& left : {rootRef, ownerRef})
      if (left) scene->Destroy(*left);
    Frames(1);
  }
}

TEST_F(TweenTargetTest, HandlesOfEndedTweensNeverReachLaterOnes) {
  const TweenHandle old = tweens->Value(*target, 0.f, 1.f, [](float) {}, {.time = 1.f});
  EXPECT_TRUE(tweens->Kill(old));
  const TweenHandle reused = tweens->Value(*target, 0.f, 1.f, [](float) {}, {.time = 1.f});
  EXPECT_EQ(reused.index, old.index) << "the slot is reused...";
  EXPECT_FALSE(tweens->IsAlive(old)) << "...under a new generation";
  EXPECT_FALSE(tweens->Kill(old));
  EXPECT_TRUE(tweens->IsAlive(reused));
  // A default-constructed handle matches no tween, even while one is running.
  EXPECT_FALSE(tweens->IsAlive(TweenHandle{}));
}

TEST_F(TweenTargetTest, CallbacksMayMakeAndKillTweens) {
  std::vector<std::string> events;
  TweenHandle victim;
  tweens->Value(*target, 0.f, 1.f, [&](float) { events.push_back("first"); },
                {.time = 0.f, .onComplete = [&] {
                   // The victim is captured by reference because its handle is assigned only after
                   // this tween is created. The callback runs later, during Frames, when the
                   // handle is set.
                   tweens->Kill(victim);
                   tweens->Value(*target, 0.f, 1.f, [&](float) { events.push_back("chained"); }, {.time = 0.f});
                 }});
  victim = tweens->Value(*target, 0.f, 1.f, [&](float) { events.push_back("victim"); }, {.time = 1.f});
  Frames(1);
  EXPECT_EQ(events, std::vector<std::string>{"first"}) << "killed before its turn; the chained one waits a frame";
  Frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"first", "chained"}));
}

TEST_F(TweenTargetTest, MoveEndsOnItsTargetInWorldSpace) {
  SceneObject& panel = scene->CreateObject("Panel");
  // The panel is moved, turned and scaled so that local and world coordinates differ; a goal
  // applied as a local position would miss.
  panel.GetTransform().SetPosition({10, 0, 0});
  panel.GetTransform().SetEulerAngles({0, 90, 0});
  panel.GetTransform().SetLocalScale({2, 2, 2});
  SceneObject& coin = scene->CreateObject("Coin", &panel.GetTransform());
  coin.GetTransform().SetLocalPosition({1, 0, 0});
  const glm::vec3 goal{3, 4, 5};
  float highest = 0.f;
  tweens->MoveTo(coin, goal, {.time = 0.4f, .ease = Ease::OutBack});
  for (int i = 0; i < 24; ++i) {
    Frames(1);
    // The height starts at 0 and the goal is at 4, so anything above 4 is overshoot.
    highest = std::max(highest, coin.GetTransform().Position().y);
  }
  EXPECT_GT(highest, 4.f) << "the back ease overshoots on the way";
  EXPECT_NEAR(glm::distance(coin.GetTransform().Position(), goal), 0.f, 1e-5f);
  EXPECT_EQ(coin.GetTransform().Parent(), &panel.GetTransform()) << "moving keeps the parent";
}

TEST_F(TweenTargetTest, ShakeJittersWithinItsStrengthAndPutsTheScaleBack) {
  const glm::vec3 start{1.5f, 1.5f, 1.f};
  const glm::vec3 strength{0.125f, 0.25f, 0.f};
  // A scale that must not come back: if the shake noted its start value when created, it would end
  // at 9.
  target->GetTransform().SetLocalScale({9, 9, 9});
  const TweenHandle shake = tweens->ShakeScale(*target, strength, {.time = 0.1f, .delay = 0.4f});
  Frames(23);
  target->GetTransform().SetLocalScale(start);  // the scale it has when the delay is over counts
  int moved = 0;
  // The 24th frame completes the 0.4 s delay; the shake's own 6 frames follow.
  Frames(1);
  for (int frame = 1; frame < 6; ++frame) {
    Frames(1);
    const glm::vec3 d = target->GetTransform().LocalScale() - start;
    // The allowed range shrinks as the shake runs: after its first frame it is 5/6 of the
    // strength, about 0.104 for x.
    const float decay = 1.f - frame / 6.f;
    EXPECT_LE(std::abs(d.x), strength.x * decay + 1e-5f) << frame;
    EXPECT_LE(std::abs(d.y), strength.y * decay + 1e-5f) << frame;
    // A strength of 0 leaves that axis exactly still.
    EXPECT_EQ(d.z, 0.f);
    moved += d != glm::vec3(0.f);
  }
  EXPECT_GE(moved, 4) << "it does jitter";
  EXPECT_EQ(FramesUntilEnded(shake), 1) << "0.4 s delay + 0.1 s";
  EXPECT_EQ(target->GetTransform().LocalScale(), start);

  tweens->PunchScale(*target, {0.5f, 0.5f, 0.5f}, {.time = 0.5f}, 3.f);
  // The punch lasts 30 frames: it is sampled after 4, and the other 26 finish it.
  Frames(4);
  EXPECT_NE(target->GetTransform().LocalScale(), start);
  Frames(26);
  EXPECT_EQ(target->GetTransform().LocalScale(), start) << "a punch ends where it began";
}

TEST_F(TweenTargetTest, ShakesLeaveTheGamesRandomSequenceAlone) {
  Random::Seed(7);
  const int a = Random::Range(0, 1000000);
  Random::Seed(7);
  tweens->ShakeScale(*target, {1, 1, 1}, {.time = 0.2f});
  Frames(20);
  // The shake ran its 12 frames after reseeding, so this matches the first draw after seed 7 only
  // if the shake took nothing from the shared generator.
  EXPECT_EQ(Random::Range(0, 1000000), a);
}

}  // namespace
