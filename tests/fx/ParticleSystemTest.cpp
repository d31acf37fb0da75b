/*
 * Steps particle effects through a scene at 60 frames a second and compares live counts, ages and
 * positions with numbers worked out by hand. The tests make an effect through one fixture helper,
 * let the scene start it or start it themselves, run a known number of frames and read the
 * particles back. An effect that plays on awake spends its first frame at time 0, so after frame n
 * its clock stands at (n - 1) / 60 s. One started by Play or Emit between frames has no such
 * offset, which is why similar tests expect counts that differ by one.
 */
#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "EngineFixture.h"
#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/fx/ParticleSimulation.h"
#include "platform/fx/ParticleSystem.h"

using namespace platform;

namespace {

using Def = ParticleSystem::Def;
// Seconds of unscaled time in one step of Frames; expected ages and distances are right only while
// this matches the fixture's step.
constexpr float kFrame = 1.f / 60.f;

class ParticleSystemTest : public EngineFixture {
 protected:
  // Puts the effect on an object of its own, at the scene's root unless a parent is given. The
  // default name matters: the test for disabled effects looks for 'Fx' in the log.
  ParticleSystem& Effect(Def def, std::string name = "Fx", Transform* parent = nullptr) {
    return scene->CreateObject(std::move(name), parent).AddComponent<ParticleSystem>(std::move(def));
  }
};

// Long-lived particles, so counts show exactly what was emitted.
Def Counting(Def def) {
  // 100 s outlasts the longest run using this, 300 frames or 5 s, so no particle dies and lowers a
  // count. Both fields are overwritten whatever the caller set.
  def.startLifetime = 100.f;
  def.shape = ParticleSystem::Shape::Point;
  return def;
}

TEST_F(ParticleSystemTest, BurstsEmitExactCountsAtTheirTimes) {
  struct Case {
    const char* name;
    Def def;
    std::vector<std::pair<int, std::size_t>> framesThenCount;  // cumulative frames
  };
  // The second burst is due 0.5 s into the cycle. The clock reads 29/60 s after frame 30 and 30/60
  // s after frame 31, hence the pairs of checks on either side of that step.
  const std::vector<ParticleSystem::Burst> twoBursts = {{0.f, 5}, {0.5f, 7}};
  // Looping for 1 s, the cycle wraps at frame 61: 5 + 7 + 5 = 17, then 24 at frame 91. With room
  // for 8, the second burst adds only 3 of its 7 particles and later bursts add none.
  const Case cases[] = {
      {"once", Counting({.duration = 1.f, .looping = false, .rateOverTime = 0.f, .bursts = twoBursts}),
       {{1, 5}, {30, 5}, {31, 12}, {200, 12}}},
      {"looping", Counting({.duration = 1.f, .looping = true, .rateOverTime = 0.f, .bursts = twoBursts}),
       {{1, 5}, {31, 12}, {60, 12}, {61, 17}, {90, 17}, {91, 24}}},
      {"capped", Counting({.duration = 1.f, .maxParticles = 8, .rateOverTime = 0.f, .bursts = twoBursts}),
       {{1, 5}, {31, 8}, {91, 8}}},
      {"burst at the cycle's end never fires",
       Counting({.duration = 1.f, .looping = false, .rateOverTime = 0.f, .bursts = {{1.f, 3}}}), {{120, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParticleSystem& fx = Effect(c.def);
    int done = 0;
    for (const auto& [frames, count] : c.framesThenCount) {
      // The table holds totals since creation, so only the difference from the last check is run.
      Frames(frames - done);
      done = frames;
      EXPECT_EQ(fx.ParticleCount(), count) << "after " << frames << " frames";
    }
    scene->Destroy(fx.Object());
    Frames(1);
  }
}

TEST_F(ParticleSystemTest, RateEmitsItsCountOverScaledTime) {
  struct Case {
    float rate;
    bool looping;
    float duration;
    int frames;  // the first frame only starts the cycle
    std::size_t count;
  };
  // Count is rate times elapsed cycle time: 31 frames are 0.5 s, so 20 a second gives 10. Without
  // looping the duration caps it, so 300 frames still give 20 and 60 a second for 0.5 s gives 30.
  // The 7.5 case needs fractions carried from frame to frame, since one frame is worth only 0.125
  // of a particle.
  const Case cases[] = {
      {20.f, false, 1.f, 31, 10}, {20.f, false, 1.f, 61, 20}, {20.f, false, 1.f, 300, 20},
      {20.f, true, 1.f, 121, 40}, {7.5f, true, 1.f, 121, 15}, {60.f, false, 0.5f, 200, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("rate " + std::to_string(c.rate) + (c.looping ? " looping" : " once") + " for " +
                 std::to_string(c.frames) + " frames");
    ParticleSystem& fx = Effect(Counting({.duration = c.duration, .looping = c.looping, .rateOverTime = c.rate}));
    Frames(c.frames);
    EXPECT_EQ(fx.ParticleCount(), c.count);
    scene->Destroy(fx.Object());
    Frames(1);
  }
}

TEST_F(ParticleSystemTest, StoppingEmissionLetsLiveParticlesFinish) {
  // At this rate one particle appears each frame, and each lives 30 frames, so counts can be read
  // as frames.
  ParticleSystem& fx = Effect({.rateOverTime = 60.f, .startLifetime = 0.5f});
  Frames(30);
  EXPECT_EQ(fx.ParticleCount(), 29u) << "one a frame from the frame after the start";
  fx.Stop();
  EXPECT_FALSE(fx.IsEmitting());
  EXPECT_TRUE(fx.IsAlive());
  // The last particle came at frame 30 and the one before it at frame 29. At frame 59 the older
  // has reached 30 frames of age and is gone, while the newest is at 29.
  Frames(29);
  EXPECT_EQ(fx.ParticleCount(), 1u) << "no new particles; the last one has a frame to live";
  EXPECT_TRUE(fx.IsAlive());
  Frames(1);
  EXPECT_FALSE(fx.IsAlive());

  // Called between frames, Play is at the end of the last frame: the next one emits.
  fx.Play();
  // Eleven frames give eleven particles here, not ten, because the cycle had already started
  // before the first of them ran.
  Frames(11);
  EXPECT_EQ(fx.ParticleCount(), 11u) << "Play starts a new cycle";
  // A restart would replay the cycle's beginning; the count going from 11 to 12 shows that neither
  // the clock nor the live particles were touched.
  fx.Play();
  Frames(1);
  EXPECT_EQ(fx.ParticleCount(), 12u) << "Play while emitting goes on as it was";
  fx.Stop(ParticleSystem::StopBehavior::StopEmittingAndClear);
  EXPECT_FALSE(fx.IsAlive());
}

TEST_F(ParticleSystemTest, StopActionRunsOnceTheEffectIsDone) {
  struct Case {
    ParticleSystem::StopAction action;
    bool destroyed;
    bool active;
  };
  // The flags describe the object one frame after the last particle dies: gone, still there but
  // inactive, or untouched.
  const Case cases[] = {{ParticleSystem::StopAction::Destroy, true, false},
                        {ParticleSystem::StopAction::Disable, false, false},
                        {ParticleSystem::StopAction::None, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.action));
    // A hit spark: one burst, emission over at 0.2 s, particles gone at 0.3 s.
    ParticleSystem& fx = Effect({.duration = 0.2f, .looping = false, .rateOverTime = 0.f,
                                 .bursts = {{0.f, 4}}, .startLifetime = 0.3f, .stopAction = c.action});
    // The reference tests as empty once the object is destroyed, so the Destroy case can be
    // checked without touching fx, which goes with its object.
    Ref<SceneObject> obj(fx.Object());
    // The burst comes at frame 1 and 0.3 s is 18 frames, so the sparks die at frame 19. Stopping
    // at 18 proves that the action waits for the particles and not just for the end of emission.
    Frames(18);
    ASSERT_TRUE(obj);
    EXPECT_TRUE(obj->ActiveSelf());
    EXPECT_EQ(fx.ParticleCount(), 4u) << "emission ended at frame 13, the sparks live on";
    Frames(1);
    EXPECT_EQ(!obj, c.destroyed);
    if (obj) {
      EXPECT_EQ(obj->ActiveSelf(), c.active);
      // Disable and None leave the object in the scene, so it is removed here before the next
      // case.
      scene->Destroy(*obj);
    }
    Frames(1);
  }
}

TEST_F(ParticleSystemTest, TimeScaleSlowsAndStopsParticles) {
  struct Case {
    float timeScale;
    int framesToDie;
  };
  // Frames to die are lifetime over scaled step: 0.5 s at scale 0.2 is 0.5 * 60 / 0.2 = 150.
  for (const Case& c : {Case{1.f, 30}, Case{0.2f, 150}, Case{0.25f, 120}}) {
    SCOPED_TRACE(c.timeScale);
    clock().SetTimeScale(c.timeScale);
    ParticleSystem& fx = Effect({.playOnAwake = false, .startLifetime = 0.5f, .startSpeed = 1.f,
                                 .shape = ParticleSystem::Shape::Point});
    // Emitting by hand between frames gives the particle age 0 before the first step, so its age
    // is exactly the number of frames run.
    fx.Emit(1);
    Frames(c.framesToDie - 1);
    ASSERT_EQ(fx.ParticleCount(), 1u);
    // At scale 0.2 this is 149 / 60 * 0.2, about 0.497 s, just short of the 0.5 s lifetime.
    const float scaled = (c.framesToDie - 1) * kFrame * c.timeScale;
    EXPECT_NEAR(fx.Particles()[0].age, scaled, 1e-4f);
    EXPECT_NEAR(fx.Particles()[0].position.z, scaled, 1e-4f) << "1 unit per scaled second along +Z";
    Frames(1);
    EXPECT_EQ(fx.ParticleCount(), 0u);
  }
  clock().SetTimeScale(0.f);
  ParticleSystem& frozen = Effect({.rateOverTime = 60.f, .bursts = {{0.f, 2}}, .startLifetime = 0.1f});
  // 100 frames would be far beyond the 0.1 s lifetime on unscaled time. The count of 2 also shows
  // that the rate of 60 a second adds nothing while the clock stands still.
  Frames(100);
  EXPECT_EQ(frozen.ParticleCount(), 2u) << "at time scale 0 the start burst shows and nothing moves on";
  EXPECT_FLOAT_EQ(frozen.Particles()[0].age, 0.f);
}

TEST_F(ParticleSystemTest, CopiesOfATemplatePlayOnCreationWithTheirChildren) {
  // The template lives outside the running scene, in a dormant store, as templates do.
  Scene templates("Templates", clock(), /*dormant=*/true);
  // Both counts are distinct, 10 for the parent and 3 for the child, so a mix-up between the two
  // effects would show.
  SceneObject& confetti = templates.CreateObject("Confetti");
  confetti.AddComponent<ParticleSystem>(Counting({.duration = 1.f, .looping = false, .rateOverTime = 0.f,
                                                  .bursts = {{0.f, 10}}}));
  // The child does not play by itself: it starts because its parent does.
  templates.CreateObject("Streamers", &confetti.GetTransform())
      .AddComponent<ParticleSystem>(Counting({.looping = false, .playOnAwake = false, .rateOverTime = 0.f,
                                              .bursts = {{0.f, 3}}}));

  SceneObject& copy = scene->Instantiate(confetti, glm::vec3(5.f, 0.f, 0.f), glm::quat(1.f, 0.f, 0.f, 0.f));
  ParticleSystem& fx = *copy.GetComponent<ParticleSystem>();
  // Alive must hold before any frame has run, while the count is still 0; otherwise code that
  // waits for an effect to finish would take a fresh copy for a finished one.
  EXPECT_TRUE(fx.IsAlive()) << "about to play";
  Frames(1);
  EXPECT_EQ(fx.ParticleCount(), 10u) << "its start burst shows in its first frame";
  EXPECT_EQ(copy.GetTransform().Child(0).Object().GetComponent<ParticleSystem>()->ParticleCount(), 3u);
  EXPECT_EQ(fx.Particles()[0].position, glm::vec3(5.f, 0.f, 0.f)) << "emitted where the copy stands";
  EXPECT_EQ(confetti.GetComponent<ParticleSystem>()->ParticleCount(), 0u) << "the template stays as it was";

  // Copying a running effect copies its settings, not its particles or its clock.
  Frames(20);
  // By now the source has 10 particles and a running clock, so the zeros below can't simply be
  // inherited from an idle source.
  SceneObject& second = scene->Instantiate(copy, nullptr);
  EXPECT_EQ(second.GetComponent<ParticleSystem>()->ParticleCount(), 0u);
  EXPECT_FLOAT_EQ(second.GetComponent<ParticleSystem>()->Time(), 0.f);
  Frames(1);
  EXPECT_EQ(second.GetComponent<ParticleSystem>()->ParticleCount(), 10u);
}

TEST_F(ParticleSystemTest, ChildEffectsFollowTheParent) {
  // A looping aura with a longer-lived child effect, both started by hand.
  ParticleSystem& aura = Effect({.playOnAwake = false, .rateOverTime = 60.f, .startLifetime = 0.5f}, "Aura");
  ParticleSystem& sparks = Effect({.playOnAwake = false, .rateOverTime = 60.f, .startLifetime = 1.f}, "Sparks",
                                  &aura.GetTransform());
  SceneObject& off = scene->CreateObject("Off", &aura.GetTransform());
  off.SetActive(false);
  // Added under an inactive object to show that Play on the parent passes over it, even though it
  // is a child like the sparks.
  ParticleSystem& inactive = off.AddComponent<ParticleSystem>(Def{.playOnAwake = false});
  Frames(3);
  EXPECT_FALSE(aura.IsAlive());

  aura.Play();
  EXPECT_TRUE(sparks.IsEmitting());
  EXPECT_FALSE(inactive.IsEmitting()) << "inactive children are left alone";
  // Both effects emit up to the 31st frame. The aura's last particle then needs 30 frames to die
  // and the sparks' last needs 60, which leaves a stretch where only the child is alive.
  Frames(31);
  aura.Stop();
  EXPECT_FALSE(sparks.IsEmitting());
  Frames(30);
  EXPECT_FALSE(aura.IsAlive(false));
  EXPECT_TRUE(aura.IsAlive()) << "alive while a child has particles";
  Frames(30);
  EXPECT_FALSE(aura.IsAlive());

  // With false, Play, Stop and IsAlive concern this effect alone; without it they take in the
  // active children, as Clear does below.
  aura.Play(false);
  EXPECT_TRUE(aura.IsEmitting());
  EXPECT_FALSE(sparks.IsEmitting());
  sparks.Play();
  Frames(5);
  aura.Clear();
  EXPECT_EQ(aura.ParticleCount() + sparks.ParticleCount(), 0u);
  EXPECT_TRUE(sparks.IsEmitting()) << "Clear leaves emission on";
  aura.Stop(ParticleSystem::StopBehavior::StopEmitting, false);
  EXPECT_TRUE(sparks.IsEmitting());
}

TEST_F(ParticleSystemTest, ShapesEmitFromTheObjectAlongItsForward) {
  struct Case {
    ParticleSystem::Shape shape;
    const char* name;
  };
  const glm::vec3 centre(1.f, 2.f, 3.f);
  const glm::quat yaw90 = glm::angleAxis(glm::radians(90.f), glm::vec3(0.f, 1.f, 0.f));
  // A quarter turn about Y takes +Z to +X, so an emitter that ignored the object's rotation would
  // fail the direction checks.
  const glm::vec3 forward = yaw90 * glm::vec3(0.f, 0.f, 1.f);
  for (const Case& c : {Case{ParticleSystem::Shape::Point, "point"}, Case{ParticleSystem::Shape::Sphere, "sphere"},
                        Case{ParticleSystem::Shape::Cone, "cone"}}) {
    SCOPED_TRACE(c.name);
    ParticleSystem& fx = Effect({.playOnAwake = false, .startSpeed = 3.f, .shape = c.shape, .radius = 2.f,
                                 .angle = 30.f});
    fx.GetTransform().SetPosition(centre);
    fx.GetTransform().SetRotation(yaw90);
    fx.Emit(300);
    ASSERT_EQ(fx.ParticleCount(), 300u);
    float widest = 0.f;
    for (const Particle& p : fx.Particles()) {
      const glm::vec3 offset = p.position - centre;
      EXPECT_NEAR(glm::length(p.velocity), 3.f, 1e-4f);
      const glm::vec3 dir = glm::normalize(p.velocity);
      switch (c.shape) {
        case ParticleSystem::Shape::Point:
          EXPECT_LT(glm::length(offset), 1e-5f);
          EXPECT_GT(glm::dot(dir, forward), 0.9999f);
          break;
        case ParticleSystem::Shape::Sphere:
          EXPECT_LE(glm::length(offset), 2.f + 1e-4f);
          // Close to the centre the offset has no dependable direction, and normalizing a zero
          // vector gives NaN, so those particles are left out.
          if (glm::length(offset) > 1e-3f) {
            EXPECT_GT(glm::dot(dir, glm::normalize(offset)), 0.9999f);
          }
          break;
        case ParticleSystem::Shape::Cone:
          EXPECT_LE(glm::length(offset), 2.f + 1e-4f);
          EXPECT_NEAR(glm::dot(offset, forward), 0.f, 1e-4f) << "on the base disc, across the axis";
          // No direction may lean more than 30 degrees from the axis, so the dot product stays at
          // or above cos 30, about 0.866.
          EXPECT_GE(glm::dot(dir, forward), std::cos(glm::radians(30.f)) - 1e-4f);
          break;
      }
      // The upper bounds above would also pass if every particle sat at the centre; the largest
      // offset rules that out.
      widest = std::max(widest, glm::length(offset));
    }
    if (c.shape != ParticleSystem::Shape::Point) {
      EXPECT_GT(widest, 1.5f) << "the shape is filled";
    }
  }

  // In local space particles are kept relative to the object and follow it.
  ParticleSystem& local = Effect({.playOnAwake = false, .startSpeed = 0.f, .shape = ParticleSystem::Shape::Point,
                                  .space = ParticleSystem::Space::Local});
  local.Emit(1);
  // The move comes after the emission on purpose: the stored position stays zero and only the
  // matrix carries it to the new place.
  local.GetTransform().SetPosition(centre);
  EXPECT_EQ(local.Particles()[0].position, glm::vec3(0.f));
  EXPECT_EQ(glm::vec3(local.SimulationToWorld() * glm::vec4(local.Particles()[0].position, 1.f)), centre);
}

TEST_F(ParticleSystemTest, ParticlesFallSpinAndFadeOverTheirLifetime) {
  ParticleSystem& fx = Effect({.playOnAwake = false, .startLifetime = 2.f, .startSpeed = 0.f, .startSize = 2.f,
                               .rotationSpeed = 90.f, .startColor = glm::vec4(1.f, 0.5f, 0.f, 1.f),
                               .sizeOverLifetime = {1.f, 0.f}, .alphaOverLifetime = {1.f, 0.f},
                               .shape = ParticleSystem::Shape::Point, .gravity = {0.f, -10.f, 0.f}});
  fx.Emit(1);
  // 60 frames are 1 s, half of the 2 s lifetime, so both curves from 1 to 0 stand at 0.5.
  Frames(60);
  const Particle& p = fx.Particles()[0];
  EXPECT_NEAR(p.velocity.y, -10.f, 1e-3f);
  // Updating velocity before position gives 10 * (60 * 61 / 2) / 3600, about 5.08, and the other
  // order about 4.92. The tolerance accepts either.
  EXPECT_NEAR(p.position.y, -5.f, 0.1f) << "half g t squared, to the step's accuracy";
  EXPECT_NEAR(p.rotation, 90.f, 1e-2f);
  EXPECT_NEAR(p.size, 1.f, 1e-3f) << "half way from 2 to 0";
  EXPECT_NEAR(p.color.a, 0.5f, 1e-3f);
  EXPECT_EQ(glm::vec3(p.color), glm::vec3(1.f, 0.5f, 0.f));
}

TEST_F(ParticleSystemTest, RandomStartValuesStayInRangeAndRepeatWithTheSeed) {
  const Def def{.rateOverTime = 120.f, .startLifetime = {1.f, 2.f}, .startSpeed = {1.f, 3.f},
                .startSize = {0.1f, 0.4f}, .startColor = {glm::vec4(1.f, 0.f, 0.f, 1.f), glm::vec4(0.f, 0.f, 1.f, 1.f)},
                .shape = ParticleSystem::Shape::Sphere};
  const auto run = [&] {
    // Seeding has to come before the scene and effect are made, so that both runs draw the same
    // sequence from its start.
    Random::Seed(77);
    engine->LoadScene("Run", [](Scene&) {});
    // Effect creates through this pointer, so it must follow the newly loaded scene.
    scene = engine->ActiveScene();
    ParticleSystem& fx = Effect(def);
    Frames(20);
    // Returns copies, because the first run's particles are compared after the second run has
    // loaded another scene.
    return std::vector<Particle>(fx.Particles().begin(), fx.Particles().end());
  };
  const auto first = run();
  // 120 a second is 2 a frame, and 19 of the 20 frames emit: 38.
  ASSERT_EQ(first.size(), 38u);
  for (const Particle& p : first) {
    EXPECT_GE(p.lifetime, 1.f);
    EXPECT_LE(p.lifetime, 2.f);
    EXPECT_GE(p.startSize, 0.1f);
    EXPECT_LE(p.startSize, 0.4f);
    // Red to blue with a single factor t gives (1 - t) + t = 1. Separate random factors for each
    // channel would break the sum.
    EXPECT_NEAR(p.color.r + p.color.b, 1.f, 1e-5f) << "one blend between the two colours";
  }
  const auto second = run();
  ASSERT_EQ(second.size(), first.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i].position, second[i].position);
    EXPECT_EQ(first[i].lifetime, second[i].lifetime);
  }
}

TEST_F(ParticleSystemTest, DisablingClearsAndReenablingPlaysAgain) {
  ParticleSystem& fx = Effect({.rateOverTime = 60.f});
  Frames(10);
  EXPECT_GT(fx.ParticleCount(), 0u);
  EXPECT_EQ(scene->Service<ParticleSimulation>().SystemCount(), 1u);
  fx.Object().SetActive(false);
  EXPECT_FALSE(fx.IsAlive());
  // A disabled effect leaves the simulation's list altogether, so it is not stepped while hidden.
  EXPECT_EQ(scene->Service<ParticleSimulation>().SystemCount(), 0u);
  LogCapture log;
  fx.Play();
  fx.Emit(3);
  EXPECT_TRUE(log.Contains("'Fx' ignored: the effect is not active and enabled"));
  fx.Object().SetActive(true);
  Frames(3);
  // Frame 1 starts the cycle and frames 2 and 3 emit one each. Neither the particles from before
  // the disabling nor the 3 from the ignored Emit are in the count.
  EXPECT_EQ(fx.ParticleCount(), 2u) << "played on awake again, from a new cycle";
}

TEST_F(ParticleSystemTest, NonsenseSettingsAreCaughtWhenTheEffectIsMade) {
  std::vector<std::string> failures;
  // Collects assertion messages so that each case can check both the number of failures and their
  // text.
  auto previous = Assert::SetHook([&](std::string_view message, const char*, int) { failures.emplace_back(message); });
  const std::pair<Def, const char*> cases[] = {
      {{.duration = 0.f}, "duration"},
      {{.startLifetime = 0.f}, "startLifetime"},
      {{.startSpeed = {3.f, 1.f}}, "min above its max"},
      {{.angle = 90.f}, "cone angle"},
      {{.bursts = {{0.f, -1}}}, "burst"},
      {{.maxParticles = -1}, "maxParticles"},
  };
  for (const auto& [def, what] : cases) {
    failures.clear();
    scene->CreateObject("Bad").AddComponent<ParticleSystem>(def);
    // Exactly one failure means that the bad field is reported once and that the other fields,
    // left at their defaults, raise nothing.
    ASSERT_EQ(failures.size(), 1u) << what;
    EXPECT_NE(failures[0].find(what), std::string::npos) << failures[0];
  }
  failures.clear();
  scene->CreateObject("Good").AddComponent<ParticleSystem>();
  EXPECT_TRUE(failures.empty()) << "the defaults are valid";
  Assert::SetHook(std::move(previous));
}

}  // namespace
