#pragma once
#include <string_view>

#include "platform/anim/AnimParamId.h"

namespace NALVEX::Gumbrawl {

/// The animation vocabulary both fighters share: the ids of the ten parameters of their
/// animation controllers, and the resting state's name. Parameters are only ever addressed
/// by these ids, never by their name strings.
class AnimatorParams {
 public:
  AnimatorParams() = default;

  // Computed once, at compile time, by the animation module's one name-to-id function.
  static constexpr int Move = platform::AnimParamId("Move");               // bool
  static constexpr int IsFighting = platform::AnimParamId("IsFighting");   // bool
  static constexpr int IsBlocking = platform::AnimParamId("IsBlocking");   // bool
  static constexpr int StateID = platform::AnimParamId("StateID");         // int 0..9
  static constexpr int HitA = platform::AnimParamId("HitA");               // trigger
  static constexpr int HitB = platform::AnimParamId("HitB");               // trigger
  static constexpr int HitC = platform::AnimParamId("HitC");               // trigger
  static constexpr int HitD = platform::AnimParamId("HitD");               // trigger
  static constexpr int Win = platform::AnimParamId("Win");                 // bool
  static constexpr int Dead = platform::AnimParamId("Dead");               // bool

  /// The layer-0 state both fighters test for their resting stance.
  static constexpr std::string_view kIdleState = "Idle";
};

}  // namespace NALVEX::Gumbrawl
