#pragma once
#include <memory>

#include "fighters/FighterRig.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/Texture.h"
#include "platform/scene/Transform.h"

namespace platform {
class Scene;
}

namespace NALVEX::Gumbrawl {

class EnemyController;
class PlayerController;

/// Whole fighters: the rig, the animation controller, the movement capsule and the fighter's
/// components, set up as the match expects them. Sizes are world units, speeds per scaled second.
class FighterFactory {
 public:
  /// Movement capsule: radius and height; its bottom is at the fighter's feet.
  static constexpr float kCapsuleRadius = 0.22f;
  static constexpr float kCapsuleHeight = FighterRig::kHeight;
  /// The enemy's path-finding agent: it halts this far from the player and fights from there.
  static constexpr float kStoppingDistance = 0.9f;
  static constexpr float kEnemySpeed = 3.f;
  /// The player's view cone (the target finder) at chest height.
  static constexpr float kViewRadius = 3.f;
  static constexpr float kViewAngle = 110.f;
  static constexpr float kViewHeight = 0.6f;

  struct PlayerDef {
    int layer = 0;
    /// What the player's capsule runs into and what hides a target from its view cone.
    platform::LayerMask obstacles;
    /// The enemies' layers: what the view cone looks for (the capsule runs into them too).
    platform::LayerMask enemies;
    /// The body's texture before the stored outfit is put on.
    std::shared_ptr<const platform::Texture> bodyTexture;
  };

  struct EnemyDef {
    const char* name = "Enemy";
    int layer = 0;
    bool isBoss = false;
    /// 0..3 wear that boss's faces; ordinary enemies take -1 (their own outfit's faces).
    int bossIndex = -1;
    int startingHealth = 10;
    /// A boss's own costume; an ordinary enemy is dressed at random on its first frame.
    std::shared_ptr<const platform::Texture> bodyTexture;
    /// Bosses stand taller.
    float scale = 1.f;
  };

  /// The player's fighter "Player" under `parent` (nullptr: a root): Animator with the player
  /// controller, CharacterCapsule, PlayerController with its view cone ("ViewCone"), rage aura,
  /// rage sound and three punch effects, and an OutfitChanger wearing the stored outfit and
  /// prop. The OutfitManager of the scene dresses it on its first frame.
  static PlayerController& Player(platform::Scene& scene, platform::Transform* parent, const PlayerDef& def);

  /// An enemy fighter under `parent`: Animator with the enemy controller, CharacterCapsule on
  /// `def.layer` (what the player's view cone finds), NavMeshAgent and EnemyController.
  static EnemyController& Enemy(platform::Scene& scene, platform::Transform* parent, const EnemyDef& def);
};

}  // namespace NALVEX::Gumbrawl
