/*
 * Picks the light that acts as a scene's sun and works out how far fog hides a surface, both
 * afresh on each call.
 */
#include "platform/render/RenderSettings.h"

#include <algorithm>

#include "platform/scene/Scene.h"

namespace platform {

RenderSettings& RenderSettings::Of(Scene& scene) { return scene.Service<RenderSettings>(); }

Light* RenderSettings::ActiveSun() const {
  if (Light* set = sun.Get()) return set->IsActiveAndEnabled() ? set : nullptr;
  for (Light* l : scene.FindComponents<Light>())
    if (l->Enabled()) return l;
  return nullptr;
}

float RenderSettings::FogFactor(float distance) const {
  if (!fog) return 1.f;
  // Keeps the division below from a zero or negative range.
  if (fogEndDistance <= fogStartDistance) return distance < fogStartDistance ? 1.f : 0.f;
  return std::clamp((fogEndDistance - distance) / (fogEndDistance - fogStartDistance), 0.f, 1.f);
}

}  // namespace platform
