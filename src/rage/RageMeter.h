#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Slider.h"

namespace NALVEX::Gumbrawl {

/// The rage bar of the match screen. Every strike of the player's fighter that has a target
/// adds one point; the bar loses one point per scaled second, always. A strike that fills it
/// starts rage (the fighter's aura and rage sound, the rage camera); rage ends on the first
/// frame that finds the bar back at 0. The bar's slider holds the level as a real number from
/// 0 to `maxRageValue`; its clamping is what makes the full and empty tests exact.
class RageMeter : public platform::Component {
 public:
  /// The rage meter of the loaded match scene; empty once it is gone.
  static platform::Ref<RageMeter> instance;

  /// The bar; its value is the rage level. Scene value.
  platform::Ref<platform::Slider> rageMeter;
  /// The bar's maximum. Scene value.
  float maxRageValue = 12.f;
  /// From the moment the bar is full until it is back at zero or reset.
  bool inRage = false;

  RageMeter() = default;

  /// One strike with a target: a point more, unless in rage; a full bar starts rage.
  void IncreaseRage();
  /// Empties the bar and ends rage at once: the player's rage stops and the camera goes back
  /// to the joystick, whether or not rage was on.
  void ResetRageMeter();

 protected:
  /// Registers the instance and sets the bar's range to 0..maxRageValue (not rounded), value 0.
  void OnCreate() override;
  /// The drain: scaled delta points off a bar that is not empty; an empty bar ends rage.
  void OnUpdate() override;
};

}  // namespace NALVEX::Gumbrawl
