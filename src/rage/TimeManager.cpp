#include "rage/TimeManager.h"

#include "platform/time/Clock.h"

namespace NALVEX::Gumbrawl {

void TimeManager::OnCreate() {
  instance = this;
  isActive = false;
  isSlow = true;
  // Whatever the previous scene left (an interrupted slow motion), this one starts at speed.
  ApplyTimeScale(kNormalTimeScale);
}

void TimeManager::Activate(float activationDelay) {
  (void)activationDelay;
  StartRoutine(ActivateSlowMotion());
}

void TimeManager::ResetTime() { ApplyTimeScale(kNormalTimeScale); }

platform::Routine TimeManager::ActivateSlowMotion() {
  co_await platform::NextFrame{};
  isActive = true;
  // Real seconds, so slow motion lasts the same on the wall clock whatever slowTime is.
  co_await platform::WaitRealSeconds{slowDuration};
  isActive = false;
}

void TimeManager::OnUpdate() {
  if (isActive && isSlow) {
    ApplyTimeScale(slowTime);
    isSlow = false;
  } else if (!isActive && !isSlow) {
    ApplyTimeScale(kNormalTimeScale);
    isSlow = true;
  }
}

void TimeManager::ApplyTimeScale(float scale) {
  platform::Time::SetTimeScale(scale);
  // Read back: the clock may have clamped the value, and the step must follow what is in force.
  platform::Time::SetFixedDeltaTime(platform::Time::timeScale() * kNormalFixedDeltaTime);
}

}  // namespace NALVEX::Gumbrawl
