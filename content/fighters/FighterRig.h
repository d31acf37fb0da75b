#pragma once
#include <memory>

#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Color.h"

namespace platform {
class Scene;
}

namespace NALVEX::Gumbrawl {

/// The fighters' body: a small rig of child objects under the fighter's own object (which
/// stands at the feet, facing +Z, kHeight world units tall):
///
///   Model/Body                        the skinned head and torso (slot 0 head, slot 1 torso)
///   Model/Hips/Spine                  the bone the body follows
///   Model/Hips/Spine/Head             where props sit
///   Model/Hips/Spine/ArmL, ArmR       shoulders; FistL, FistR at their ends
///   Model/Hips/LegL, LegR             hips; FootR carries the kicks' effect
///
/// Limbs are rigid MeshRenderers. The body's two material slots take the outfit texture
/// (OutfitArt's layout: torso in the lower half, head and face in the upper half), so outfits
/// and damage faces show on it. The clips of FighterAnimations move these parts by path.
class FighterRig {
 public:
  // Paths from the fighter's object, as clip tracks name them.
  static constexpr const char* kHips = "Model/Hips";
  static constexpr const char* kSpine = "Model/Hips/Spine";
  static constexpr const char* kArmL = "Model/Hips/Spine/ArmL";
  static constexpr const char* kArmR = "Model/Hips/Spine/ArmR";
  static constexpr const char* kLegL = "Model/Hips/LegL";
  static constexpr const char* kLegR = "Model/Hips/LegR";
  /// The model is drawn at this scale: the match camera's fixed offsets (3 up and 2 behind,
  /// looking 2.75 ahead) frame a fighter of about kHeight well.
  static constexpr float kModelScale = 0.6f;
  /// Height of a fighter from its feet to the top of its head, world units.
  static constexpr float kHeight = 2.05f * kModelScale;
  /// Height of the hips above the feet in the model's own units (Model/Hips local position).
  static constexpr float kHipHeight = 0.85f;

  struct Def {
    /// The outfit texture on both body slots; null: plain colours.
    std::shared_ptr<const platform::Texture> bodyTexture;
    platform::Color skin{0.93f, 0.75f, 0.6f, 1.f};
    platform::Color legs{0.2f, 0.2f, 0.25f, 1.f};
  };

  /// What the fighter's components need to reach.
  struct Parts {
    platform::Ref<platform::SkinnedMeshRenderer> body;
    platform::Ref<platform::SceneObject> head;
    platform::Ref<platform::SceneObject> fistL;
    platform::Ref<platform::SceneObject> fistR;
    platform::Ref<platform::SceneObject> footR;
  };

  /// Builds the rig under `fighter` and returns its parts.
  static Parts Build(platform::Scene& scene, platform::SceneObject& fighter, const Def& def);
};

}  // namespace NALVEX::Gumbrawl
