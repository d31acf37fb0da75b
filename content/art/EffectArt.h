#pragma once
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace platform {
class Scene;
}

namespace NALVEX::Gumbrawl {

/// The game's effect templates, made in code under a holder the caller gives (an inactive
/// holder keeps them out of play; copies of them play by themselves). Times are scaled
/// seconds, sizes world units.
class EffectArt {
 public:
  /// One of three spark bursts for a struck enemy (`variant` 0..2), gone in under a second.
  static platform::SceneObject& HitFx(platform::Scene& scene, platform::Transform& parent, int variant);
  /// A burst of coloured confetti that falls for about 1.5 s; a copy destroys itself 2 s after it starts.
  static platform::SceneObject& Confetti(platform::Scene& scene, platform::Transform& parent);
  /// The looping red aura around a fighter in rage, with ember sparks as a child effect; it
  /// does not play until told to.
  static platform::SceneObject& RageAura(platform::Scene& scene, platform::Transform& parent);
  /// A small white puff at a fist or foot, played by the move clips' "PunchFx" events.
  static platform::SceneObject& PunchFx(platform::Scene& scene, platform::Transform& parent, const char* name);
  /// The floating damage number: a world-space canvas with a DamagePopUp and its label.
  static platform::SceneObject& DamageNumber(platform::Scene& scene, platform::Transform& parent);
};

}  // namespace NALVEX::Gumbrawl
