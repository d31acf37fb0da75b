#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Slider.h"

namespace NALVEX::Gumbrawl {

/// The rage bar of the match screen. The bar's slider holds the rage level as a real number
/// from 0 to `maxRageValue`; its clamping is what makes the full and empty tests exact.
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

  /// Empties the bar and ends rage at once: the player's rage stops and the camera goes back
  /// to the joystick, whether or not rage was on.
  void ResetRageMeter();

 protected:
  /// Registers the instance and sets the bar's range to 0..maxRageValue (not rounded), value 0.
  void OnCreate() override;
};

}  // namespace NALVEX::Gumbrawl
