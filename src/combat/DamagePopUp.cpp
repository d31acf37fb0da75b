#include "combat/DamagePopUp.h"

#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenSystem.h"

namespace NALVEX::Gumbrawl {

DamagePopUp::DamagePopUp() { RegisterCall("FadeValue", &DamagePopUp::FadeValue); }

void DamagePopUp::OnCreate() {
  // A copy of a template that was itself created brings its group along (remapped into the
  // copy); a second group would multiply into the fade.
  if (!cGroup) cGroup = Object().AddComponent<platform::OpacityGroup>();
  cGroup->interactable = false;
  cGroup->blocksPointer = false;
  cGroup->ignoreParentGroups = false;
  cGroup->SetAlpha(1.f);
}

void DamagePopUp::Damage(std::string value) {
  if (!damageText) {
    platform::Log::Write("DamagePopUp on '" + Object().Name() + "' has no damageText");
    return;
  }
  damageText->SetText("-" + value);
}

void DamagePopUp::OnStart() {
  platform::TweenSystem& tweens = platform::TweenSystem::Of(GetScene());
  const glm::vec3 target = GetTransform().Position() + kRise * GetTransform().Up();
  // Real time: in slow motion the number still reaches the top of its rise in 0.4 real s,
  // while the scaled fade stretches and leaves it lingering there.
  tweens.MoveTo(Object(), target,
                {.time = kRiseTime, .ease = platform::Ease::InQuad, .ignoreTimeScale = true, .owner = this});
  // The fade keeps the tween defaults (exponential ease-out, scaled time) on purpose.
  tweens.ValueByName(Object(), 1.f, 0.f, "FadeValue", {.time = kFadeTime, .owner = this});
}

void DamagePopUp::FadeValue(float newValue) {
  if (!cGroup) return;
  cGroup->SetAlpha(newValue);
  if (cGroup->Alpha() <= 0.f) GetScene().Destroy(Object());
}

}  // namespace NALVEX::Gumbrawl
