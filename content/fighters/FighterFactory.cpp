/*
 * Assembles complete fighters: a named object goes under the given parent, takes its layer and a
 * rig, and then gets the animator, capsule and behaviour components, whose fields are filled from
 * the caller's definition. The rig is built early because the player's punch effects and props
 * hang from the parts it returns. Targets are found by layer mask, so the layer given to an enemy
 * must lie in the mask given to the player.
 */
#include "fighters/FighterFactory.h"

#include "art/EffectArt.h"
#include "combat/EnemyController.h"
#include "combat/FieldOfView.h"
#include "combat/PlayerController.h"
#include "fighters/FighterAnimations.h"
#include "fighters/FighterProps.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/CharacterCapsule.h"
#include "platform/scene/Scene.h"
#include "sounds/SoundBank.h"
#include "wardrobe/OutfitChanger.h"

namespace NALVEX::Gumbrawl {

namespace {

// The centre is raised by half the height because the fighter's origin is at its feet: a height of
// 2.05 * 0.6 = 1.23 puts the centre at 0.615.
platform::CharacterCapsule& Capsule(platform::SceneObject& fighter, platform::LayerMask blockers) {
  auto& capsule = fighter.AddComponent<platform::CharacterCapsule>();
  capsule.radius = FighterFactory::kCapsuleRadius;
  capsule.height = FighterFactory::kCapsuleHeight;
  capsule.center = {0.f, FighterFactory::kCapsuleHeight / 2.f, 0.f};
  capsule.collisionMask = blockers;
  return capsule;
}

}  // namespace

PlayerController& FighterFactory::Player(platform::Scene& scene, platform::Transform* parent, const PlayerDef& def) {
  platform::SceneObject& fighter = scene.CreateObject("Player", parent);
  fighter.SetLayer(def.layer);
  FighterRig::Def look;
  look.bodyTexture = def.bodyTexture;
  const FighterRig::Parts parts = FighterRig::Build(scene, fighter, look);
  fighter.AddComponent<platform::Animator>(FighterAnimations::Player());
  Capsule(fighter, def.obstacles | def.enemies);

  auto& player = fighter.AddComponent<PlayerController>();
  // As a child of the fighter the cone moves and turns with it. Its height of 0.6 is outside the
  // Model scale, so it lies about halfway up the 1.23 units of the fighter.
  platform::SceneObject& cone = scene.CreateObject("ViewCone", &fighter.GetTransform());
  cone.GetTransform().SetLocalPosition({0.f, kViewHeight, 0.f});
  auto& view = cone.AddComponent<FieldOfView>();
  view.viewRadius = kViewRadius;
  view.viewAngle = kViewAngle;
  view.targetMask = def.enemies;
  view.obstacleMask = def.obstacles;
  player.FOV = view;

  platform::SceneObject& aura = EffectArt::RageAura(scene, fighter.GetTransform());
  player.rageAura = aura.GetComponent<platform::ParticleSystem>();
  platform::SceneObject& rageSound = scene.CreateObject("RageAudio", &fighter.GetTransform());
  auto& rageAudio = rageSound.AddComponent<platform::AudioSource>();
  rageAudio.clip = SoundBank::RageLoop();
  rageAudio.loop = true;
  rageAudio.volume = 0.6f;
  player.rageAudio = rageAudio;
  // In the order the move clips name them: left fist, right fist, right foot.
  for (const auto& [anchor, name] : {std::pair{parts.fistL, "PunchFxL"}, std::pair{parts.fistR, "PunchFxR"},
                                     std::pair{parts.footR, "PunchFxKick"}}) {
    // The position in punchFx is the index a clip's PunchFx event carries, so index 2 must be the
    // right foot; reordering the list would show a kick's effect on a fist.
    platform::SceneObject& fx = EffectArt::PunchFx(scene, anchor->GetTransform(), name);
    player.punchFx.emplace_back(fx.GetComponent<platform::ParticleSystem>());
  }

  auto& outfit = fighter.AddComponent<OutfitChanger>();
  outfit.isPlayer = true;
  outfit.bodyMesh = parts.body;
  // Hung from the rig's head part, the props follow the head as the clips move the spine above it.
  outfit.props = FighterProps::Build(scene, *parts.head);
  return player;
}

EnemyController& FighterFactory::Enemy(platform::Scene& scene, platform::Transform* parent, const EnemyDef& def) {
  platform::SceneObject& fighter = scene.CreateObject(def.name, parent);
  fighter.SetLayer(def.layer);
  // Multiplies with the rig's own 0.6, so a scale of 1.5 gives a fighter 1.5 * 1.23 = 1.845 units
  // tall.
  fighter.GetTransform().SetLocalScale(glm::vec3(def.scale));
  FighterRig::Def look;
  look.bodyTexture = def.bodyTexture;
  FighterRig::Build(scene, fighter, look);
  fighter.AddComponent<platform::Animator>(FighterAnimations::Enemy());
  // Moved by its agent, not by the capsule: the capsule is what the player's view cone finds.
  Capsule(fighter, platform::LayerMask::None());

  auto& agent = fighter.AddComponent<platform::NavMeshAgent>();
  // With an acceleration of 12, a standing enemy needs 3 / 12 = 0.25 seconds to reach this speed.
  agent.speed = kEnemySpeed;
  agent.acceleration = 12.f;
  agent.angularSpeed = 540.f;
  agent.stoppingDistance = kStoppingDistance;
  agent.radius = 0.3f;
  agent.height = kCapsuleHeight;

  auto& enemy = fighter.AddComponent<EnemyController>();
  enemy.isBoss = def.isBoss;
  enemy.bossIndex = def.bossIndex;
  enemy.startingHealth = def.startingHealth;
  return enemy;
}

}  // namespace NALVEX::Gumbrawl
