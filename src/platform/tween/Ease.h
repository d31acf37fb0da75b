#pragma once
#include <optional>
#include <span>
#include <string_view>

namespace platform {

/// The shape of a tween's progress over its time. InQuad is 0 because game data names it by
/// that number. OutExpo (1 − 2^(−10t)) is the tweens' default.
enum class Ease {
  InQuad = 0,
  OutQuad,
  InOutQuad,
  Linear,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InSine,
  OutSine,
  InOutSine,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

/// Progress at elapsed fraction `t` (clamped to [0, 1]): 0 at t = 0 and exactly 1 at t = 1;
/// Back and Elastic overshoot in between.
float EaseValue(Ease ease, float t);
/// The ease's name: "linear", "inQuad", "outExpo", "inOutBack", ...
std::string_view EaseName(Ease ease);
/// The ease of that name (as EaseName spells it), or nothing.
std::optional<Ease> EaseFromName(std::string_view name);
/// Every ease, in enum order.
std::span<const Ease> AllEases();

}  // namespace platform
