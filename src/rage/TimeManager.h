#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/time/Routine.h"

namespace NALVEX::Gumbrawl {

/// The slow motion of a wave's last kill. Owns the global time scale and the fixed physics
/// step: at normal speed 1 and 0.02 scaled s; in slow motion `slowTime` and `slowTime` × 0.02,
/// so physics keeps 50 updates a real second at either speed.
///
/// `isActive` says slow motion is wanted (set and cleared only by `ActivateSlowMotion`);
/// `isSlow` says which change the every-frame speed step still owes (true: the slow speed is
/// owed once `isActive` turns true; false: normal speed is owed once it turns false).
class TimeManager : public platform::Component {
 public:
  /// The manager of the running scene, set when it is created; empty once it is destroyed.
  static inline platform::Ref<TimeManager> instance;

  /// Normal fixed physics step, in scaled seconds.
  static constexpr float kNormalFixedDeltaTime = 0.02f;
  /// The time scale at normal speed.
  static constexpr float kNormalTimeScale = 1.f;

  /// The global time scale during slow motion (scene value).
  float slowTime = 0.2f;
  /// How long slow motion lasts, in real seconds (scene value).
  float slowDuration = 2.f;
  bool isActive = false;
  bool isSlow = true;

  TimeManager() = default;

  /// Starts `ActivateSlowMotion` and returns at once. `activationDelay` is ignored: slow
  /// motion always takes effect in the speed step of the second frame after the call.
  void Activate(float activationDelay);
  /// Normal speed and fixed step at once; the latch flags stay as they are.
  void ResetTime();

 protected:
  void OnCreate() override;
  /// The speed step: applies each change of `isActive` once.
  void OnUpdate() override;

 private:
  /// One frame, then `isActive` for `slowDuration` real seconds. Each call runs its own.
  platform::Routine ActivateSlowMotion();
  /// Sets the time scale and the fixed step that follows from the scale read back.
  static void ApplyTimeScale(float scale);
};

}  // namespace NALVEX::Gumbrawl
