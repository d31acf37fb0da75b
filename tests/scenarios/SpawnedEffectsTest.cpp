// Every effect the game scene spawns while it plays ends by itself: the hit sparks, the damage
// number, the unlock confetti and the level-completion confetti (which no one removes), so a
// long session's scene does not grow wave by wave.
#include <functional>
#include <string>

#include "SampleSceneFixture.h"
#include "combat/ParticleManager.h"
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

}  // namespace
