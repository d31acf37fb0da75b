#include "helpers/AnimPlayer.h"

#include <string>

#include "platform/core/Log.h"

namespace NALVEX::Helpers {

namespace {
constexpr float kForwards = 1.f;
constexpr float kBackwards = -1.f;
}  // namespace

void AnimPlayer::OnEnable() { PlayNormal(); }

void AnimPlayer::OnDisable() {
  if (anim) anim->Stop();
}

platform::ClipState* AnimPlayer::DefaultState() {
  if (!anim || !anim->clip) {
    platform::Log::Write("AnimPlayer on '" + Object().Name() + "': no clip player with a default clip");
    return nullptr;
  }
  return anim->State(anim->clip->Name());
}

void AnimPlayer::Play(float speed, bool fromEnd) {
  platform::ClipState* state = DefaultState();
  if (!state) return;
  state->speed = speed;
  state->time = fromEnd ? state->Length() : 0.f;
  anim->Play();
}

void AnimPlayer::PlayNormal() { Play(kForwards, /*fromEnd=*/false); }

void AnimPlayer::PlayReverse() { Play(kBackwards, /*fromEnd=*/true); }

void AnimPlayer::TogglePanel(platform::Ref<platform::SceneObject> nextPanel) { StartRoutine(Toggle(nextPanel)); }

platform::Routine AnimPlayer::Toggle(platform::Ref<platform::SceneObject> nextPanel) {
  PlayReverse();
  const platform::ClipState* state = DefaultState();
  // Scaled seconds: at time scale 0 the panel stays on screen.
  co_await platform::WaitSeconds{state ? state->Length() : 0.f};

  // From here to the end in one go: hiding this panel ends its routines, this one included,
  // only at its next wait, and there is none.
  Object().SetActive(false);
  if (nextPanel)
    nextPanel->SetActive(true);
  else
    platform::Log::Write("AnimPlayer on '" + Object().Name() + "': TogglePanel without a next panel");
  if (canInvokeAnimationEvent) OnAnimationComplete.Invoke();
}

}  // namespace NALVEX::Helpers
