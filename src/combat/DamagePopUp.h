#pragma once
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/OpacityGroup.h"
#include "platform/ui/Text.h"

namespace NALVEX::Gumbrawl {

/// The floating damage number over a struck enemy: shows "-" and the damage, rises 1.25
/// world units along its own up in 0.4 real seconds (quadratic ease-in, slow motion leaves it
/// alone) while its opacity fades from 1 to 0 over 0.4 scaled seconds (the tween default
/// exponential ease-out, 2^(−10t)), and destroys itself in the fade step that reaches 0.
class DamagePopUp : public platform::Component {
 public:
  /// World units the number rises along its own up.
  static constexpr float kRise = 1.25f;
  /// Real seconds of the rise.
  static constexpr float kRiseTime = 0.4f;
  /// Scaled seconds of the fade.
  static constexpr float kFadeTime = 0.4f;

  /// The label that shows the number (template value).
  platform::Ref<platform::Text> damageText;
  /// The fade: an opacity group on the pop-up's own object, added when it is created.
  platform::Ref<platform::OpacityGroup> cGroup;

  DamagePopUp();

  /// Write-only: the label shows "-" followed by `value`. Write it before the first frame.
  void Damage(std::string value);
  /// The fade tween's step ("FadeValue"): sets the opacity; at 0 or less destroys the pop-up.
  void FadeValue(float newValue);

 protected:
  void OnCreate() override;
  /// Launches the rise and the fade.
  void OnStart() override;
};

}  // namespace NALVEX::Gumbrawl
