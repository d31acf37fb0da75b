/*
 * Spawns copies of scene templates for hits, item unlocks and damage numbers. Hit effects and
 * confetti share SpawnTimed, which copies, tames and schedules the removal in one place; a damage
 * number takes its own path, untamed and with no removal scheduled here. An unset template is
 * logged and skipped, so a scene with gaps still plays.
 */
#include "combat/ParticleManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "combat/DamagePopUp.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/scene/Scene.h"

namespace NALVEX::Gumbrawl {

namespace {
const glm::quat kIdentity{1.f, 0.f, 0.f, 0.f};
}

void ParticleManager::OnCreate() { instance = this; }

platform::SceneObject* ParticleManager::GetRandomHitFX() const {
  if (hitFXs.empty()) {
    platform::Log::Write("ParticleManager: hitFXs is empty; no hit effect to spawn");
    return nullptr;
  }
  // Drawn even if the chosen template is gone, so a seeded run's sequence never depends on it.
  platform::SceneObject* chosen = hitFXs[static_cast<std::size_t>(
      platform::Random::Range(0, static_cast<int>(hitFXs.size())))].Get();
  if (!chosen) platform::Log::Write("ParticleManager: the hit effect drawn from hitFXs is gone");
  return chosen;
}

void ParticleManager::SpawnHitFx(const glm::vec3& spawnPosition) {
  if (platform::SceneObject* fx = GetRandomHitFX()) SpawnTimed(*fx, spawnPosition);
}

void ParticleManager::ItemUnlock(const glm::vec3& spawnPosition) {
  if (!confettiBlastRainbowPrefab) {
    platform::Log::Write("ParticleManager: confettiBlastRainbowPrefab is not set in the scene");
    return;
  }
  SpawnTimed(*confettiBlastRainbowPrefab, spawnPosition);
}

void ParticleManager::SpawnTimed(const platform::SceneObject& original, const glm::vec3& position) {
  platform::SceneObject& copy = GetScene().Instantiate(original, position, kIdentity);
  Tame(copy);
  GetScene().Destroy(copy, kEffectLifetime);
}

void ParticleManager::Tame(platform::SceneObject& copy) const {
  if (!reducedFlashing) return;
  // Rounds up so a small burst stays visible: 10 particles become ceil(3.5) = 4, and 1 stays 1.
  // Zero and negative counts pass through, so an empty burst does not gain a particle.
  const auto fewer = [](int n) { return n > 0 ? std::max(1, static_cast<int>(std::ceil(n * kReducedShare))) : n; };
  for (platform::ParticleSystem* fx : copy.GetComponentsInChildren<platform::ParticleSystem>(true)) {
    // Matched by exact object name: renaming that child in a template would leave the bright core
    // showing under reduced flashing.
    if (fx->Object().Name() == "Flash") {
      fx->Object().SetActive(false);
      continue;
    }
    // These are the copy's own settings; the template keeps its full counts, so the option can
    // change between two hits.
    platform::ParticleSystem::Def& def = fx->settings;
    for (platform::ParticleSystem::Burst& burst : def.bursts) burst.count = fewer(burst.count);
    def.rateOverTime *= kReducedShare;
    def.maxParticles = fewer(def.maxParticles);
  }
}

void ParticleManager::DamagePopUp(const glm::vec3& spawnPosition, const glm::quat& spawnRotation,
                                  int damageValue) {
  if (!damagePopUp) {
    platform::Log::Write("ParticleManager: damagePopUp is not set in the scene");
    return;
  }
  platform::SceneObject& copy = GetScene().Instantiate(*damagePopUp, spawnPosition, spawnRotation);
  auto* popUp = copy.GetComponent<Gumbrawl::DamagePopUp>();
  if (!popUp) {
    platform::Log::Write("ParticleManager: the damagePopUp template has no DamagePopUp component");
    return;
  }
  popUp->Damage(std::to_string(damageValue));
}

}  // namespace NALVEX::Gumbrawl
