#include "scenes/SeeingOptions.h"

#include "combat/ParticleManager.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Image.h"
#include "scenes/MatchUi.h"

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
  platform::SceneObject* contrast = HighContrastChild(scene);
  if (!sign || !contrast) return false;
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
  ParticleManager* particles = nullptr;
  if (ParticleManager* current = ParticleManager::instance.Get(); current && &current->GetScene() == &scene)
    particles = current;
  if (!particles) return false;
  particles->reducedFlashing = on;
  return true;
}

}  // namespace NALVEX::Gumbrawl
