#pragma once
#include "platform/anim/ClipPlayer.h"
#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Routine.h"

namespace NALVEX::Helpers {

/// A menu panel's opening and closing. Shown, the panel plays its clip player's default clip
/// forwards from the start; asked to hand over, it plays the clip backwards and, once the
/// clip's length in scaled seconds has passed, hides itself, shows the next panel and, if
/// allowed, fires OnAnimationComplete. Hidden, it stops the clip. The clip's playback is
/// always reached through the state named like the default clip.
class AnimPlayer : public platform::Component {
 public:
  /// The panel's clip player; its default clip is the opening. Scene value.
  platform::Ref<platform::ClipPlayer> anim;
  /// Fired after a hand-over while CanInvokeAnimationEvent is true. Filled in the scene.
  platform::Event<> OnAnimationComplete;

  /// Whether a hand-over fires OnAnimationComplete; false at creation, set only by scenes.
  bool CanInvokeAnimationEvent() const { return canInvokeAnimationEvent; }
  void CanInvokeAnimationEvent(bool value) { canInvokeAnimationEvent = value; }

  AnimPlayer() = default;

  /// Closes this panel backwards, then (after the clip's length in scaled seconds) hides it
  /// and shows `nextPanel`; returns at once. Ends unfinished if this panel is hidden first.
  void TogglePanel(platform::Ref<platform::SceneObject> nextPanel);
  /// Plays the opening clip forwards from its start.
  void PlayNormal();
  /// Plays the opening clip backwards from its end.
  void PlayReverse();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  /// The state of the default clip, or nullptr (logged) without a clip player or clip.
  platform::ClipState* DefaultState();
  void Play(float speed, bool fromEnd);
  platform::Routine Toggle(platform::Ref<platform::SceneObject> nextPanel);

  bool canInvokeAnimationEvent = false;
};

}  // namespace NALVEX::Helpers
