#include "scenes/SeeingOptions.h"

#include "combat/ParticleManager.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Image.h"
#include "art/SpriteArt.h"
#include "scenes/MatchUi.h"
#include "scenes/UiBuild.h"

namespace NALVEX::Gumbrawl {

namespace {

platform::SceneObject* HighContrastChild(const platform::Scene& scene) {
  platform::SceneObject* sign = scene.FindIncludingInactive("WarningImage");
  if (!sign) return nullptr;
  for (platform::Transform* child : sign->GetTransform().Children())
    if (child->Object().Name() == MatchUi::kHighContrastSign) return &child->Object();
  return nullptr;
}

}  // namespace

bool SeeingOptions::SetHighContrastSign(platform::Scene& scene, bool on) {
  platform::SceneObject* sign = scene.FindIncludingInactive("WarningImage");
  if (!sign) return false;
  platform::SceneObject* contrast = HighContrastChild(scene);
  if (!contrast && !on) return true;
  // Made the first time it is asked for, so a scene that never needs it is as it was built.
  if (!contrast) {
    contrast = &UiBuild::Fill(scene, MatchUi::kHighContrastSign, *sign);
    UiBuild::Picture(*contrast, SpriteArt::kWarningHighContrast);
  }
  // The sign object stays the one the match shows and hides; only what it draws changes.
  if (auto* plain = sign->GetComponent<platform::Image>()) plain->SetEnabled(!on);
  contrast->SetActive(on);
  return true;
}

bool SeeingOptions::HighContrastSign(const platform::Scene& scene) {
  const platform::SceneObject* contrast = HighContrastChild(scene);
  return contrast && contrast->ActiveSelf();
}

bool SeeingOptions::SetReducedFlashing(platform::Scene& scene, bool on) {
  // Looked up by its object: while the scene is being built its components are not listed yet.
  platform::SceneObject* object = scene.FindIncludingInactive("Managers/ParticleManager");
  ParticleManager* particles = object ? object->GetComponent<ParticleManager>() : nullptr;
  if (!particles) return false;
  particles->reducedFlashing = on;
  return true;
}

}  // namespace NALVEX::Gumbrawl
