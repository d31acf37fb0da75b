#pragma once
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace NALVEX::Gumbrawl {

/// The one spawner of short-lived effects in the game scene: hit particles on a struck enemy,
/// the floating damage number, and the confetti of an item bought. Every effect is a fresh
/// copy of a template at the scene root (templates are active objects under an inactive
/// holder, so copies come out active and play by themselves); nothing is pooled.
class ParticleManager : public platform::Component {
 public:
  /// The manager of the running scene, set when it is created; empty once destroyed.
  static inline platform::Ref<ParticleManager> instance;

  /// Game seconds a hit effect or confetti copy lives.
  static constexpr float kEffectLifetime = 2.f;

  /// The confetti burst (template); the level-completion confetti reads it too.
  platform::Ref<platform::SceneObject> confettiBlastRainbowPrefab;
  /// The damage number (template): a world-space UI object with a DamagePopUp and its label.
  platform::Ref<platform::SceneObject> damagePopUp;

  /// The player's reduced flashing: hit sparks and confetti keep `kReducedShare` of their
  /// particles and a hit has no bright core ("Flash"), only its soft halo.
  bool reducedFlashing = false;
  static constexpr float kReducedShare = 0.35f;

  ParticleManager() = default;

  /// Scene value: the hit effects to choose from (templates; at least one).
  void SetHitFXs(std::vector<platform::Ref<platform::SceneObject>> templates) { hitFXs = std::move(templates); }
  const std::vector<platform::Ref<platform::SceneObject>>& HitFXs() const { return hitFXs; }

  /// One of `hitFXs`, uniformly at random; nullptr (logged) when there is none to draw.
  platform::SceneObject* GetRandomHitFX() const;
  /// A random hit effect at `spawnPosition` (world units), unrotated, destroyed 2 game s later.
  void SpawnHitFx(const glm::vec3& spawnPosition);
  /// A damage number showing "-`damageValue`" at `spawnPosition` (world units) turned by
  /// `spawnRotation`; it removes itself at the end of its fade.
  void DamagePopUp(const glm::vec3& spawnPosition, const glm::quat& spawnRotation, int damageValue);
  /// The confetti burst at `spawnPosition` (world units), unrotated, destroyed 2 game s later.
  void ItemUnlock(const glm::vec3& spawnPosition);
  /// Makes a fresh copy of a hit effect or of the confetti as `reducedFlashing` wants it
  /// (nothing changes without it); before its first simulation step, so it plays that way.
  void Tame(platform::SceneObject& copy) const;

 protected:
  void OnCreate() override;

 private:
  /// A copy of `original` at the scene root that dies `kEffectLifetime` game seconds later.
  void SpawnTimed(const platform::SceneObject& original, const glm::vec3& position);

  std::vector<platform::Ref<platform::SceneObject>> hitFXs;
};

}  // namespace NALVEX::Gumbrawl
