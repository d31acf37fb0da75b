// Every effect the game scene spawns while it plays ends by itself: the hit sparks, the damage
// number, the unlock confetti and the level-completion confetti (which no one removes), so a
// long session's scene does not grow wave by wave.
#include <functional>
#include <string>

#include "SampleSceneFixture.h"
#include "combat/ParticleManager.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/scene/Transform.h"

namespace {

using NALVEX::Gumbrawl::ParticleManager;

TEST_F(SampleSceneFixture, EverySpawnedEffectIsGoneWithinItsLifetime) {
  Load();
  ParticleManager& particles = *ParticleManager::instance;
  const glm::vec3 at{0.f, 1.f, 0.f};
  const struct {
    const char* effect;
    std::function<void()> spawn;
  } cases[] = {
      {"hit sparks", [&] { particles.SpawnHitFx(at); }},
      {"damage number", [&] { particles.DamagePopUp(at, glm::quat(1.f, 0.f, 0.f, 0.f), 3); }},
      {"unlock confetti", [&] { particles.ItemUnlock(at); }},
      // As the won wave's bursts are put in: a plain copy that its spawner never destroys.
      {"level confetti", [&] { scene->Instantiate(*particles.confettiBlastRainbowPrefab, at, glm::quat(1.f, 0.f, 0.f, 0.f)); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.effect);
    const std::size_t before = scene->ObjectCount();
    c.spawn();
    Frames(1);
    ASSERT_GT(scene->ObjectCount(), before) << "nothing was spawned";
    Seconds(ParticleManager::kEffectLifetime + 0.1);
    EXPECT_EQ(scene->ObjectCount(), before);
  }
}

// A won wave bursts confetti five times; once the board is up they have all ended.
TEST_F(SampleSceneFixture, AWonWavesConfettiEndsBeforeTheNextWave) {
  Load();
  Click("PlayButton");
  ASSERT_EQ(Living().size(), 1u);
  Fell(*Living()[0]);
  Seconds(0.5);
  auto confetti = [&] {
    int n = 0;
    for (platform::Transform* root : scene->Roots()) n += root->Object().Name() == "ConfettiBlastRainbow";
    return n;
  };
  EXPECT_GT(confetti(), 0) << "the bursts have begun";
  UntilNextWaveButton();
  EXPECT_EQ(confetti(), 0);
}

// Reduced flashing: the same effects with about a third of their particles and no bright core
// at a hit, the won wave's confetti included (its spawner is the match controller).
TEST_F(SampleSceneFixture, ReducedFlashingSpawnsFewerSparksAndConfettiAndNoBrightCore) {
  Load();
  ParticleManager& particles = *ParticleManager::instance;
  struct Count {
    std::size_t particles = 0;
    int cores = 0;  // bright "Flash" cores alive
  };
  const auto count = [&](std::string_view rootPrefix) {
    Count c;
    for (platform::Transform* root : scene->Roots()) {
      if (!root->Object().Name().starts_with(rootPrefix)) continue;
      for (auto* fx : root->Object().GetComponentsInChildren<platform::ParticleSystem>()) {
        c.particles += fx->ParticleCount();
        c.cores += fx->Object().Name() == "Flash" && fx->ParticleCount() > 0;
      }
    }
    return c;
  };
  const glm::vec3 at{0.f, 1.f, 0.f};
  const struct {
    const char* effect;
    std::function<void()> spawn;
    const char* root;
    bool hasCore;
  } cases[] = {
      {"hit sparks", [&] { particles.SpawnHitFx(at); }, "HitFx", true},
      {"unlock confetti", [&] { particles.ItemUnlock(at); }, "ConfettiBlastRainbow", false},
  };
  std::size_t oneConfetti = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.effect);
    Count normal, reduced;
    for (bool calm : {false, true}) {
      particles.reducedFlashing = calm;
      for (int i = 0; i < 6; ++i) c.spawn();  // the hit effect is one of three at random
      Frames(2);
      (calm ? reduced : normal) = count(c.root);
      Seconds(ParticleManager::kEffectLifetime + 0.1);
    }
    EXPECT_GT(reduced.particles, 0u);
    EXPECT_LT(reduced.particles * 2, normal.particles);
    EXPECT_EQ(normal.cores > 0, c.hasCore);
    EXPECT_EQ(reduced.cores, 0);
    if (!c.hasCore) oneConfetti = normal.particles / 6;
  }

  particles.reducedFlashing = true;
  Click("PlayButton");
  ASSERT_EQ(Living().size(), 1u);
  Fell(*Living()[0]);
  Frames(2);  // the first of the won wave's bursts
  const Count won = count("ConfettiBlastRainbow");
  EXPECT_GT(won.particles, 0u);
  EXPECT_LT(won.particles * 2, oneConfetti);
}

}  // namespace
