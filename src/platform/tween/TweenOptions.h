#pragma once
#include <functional>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Ease.h"

namespace platform {

/// How a tween runs. Times count on the tween's clock: scaled seconds, or real seconds with
/// `ignoreTimeScale`.
struct TweenOptions {
  /// Length in seconds (≥ 0; 0 jumps to the end at the first step).
  float time = 1.f;
  /// Seconds before the tween begins (≥ 0); start values are read when it begins.
  float delay = 0.f;
  Ease ease = Ease::OutExpo;
  /// Run on real time: slow motion and time scale 0 leave it alone.
  bool ignoreTimeScale = false;
  /// Called once, after the step that delivered the end value; not when the tween is killed
  /// or ends with its target or owner.
  std::function<void()> onComplete{};
  /// If set, the tween ends (without onComplete) once this component is destroyed: bind
  /// callbacks that reach into a component to it.
  Ref<Component> owner{};
};

}  // namespace platform
