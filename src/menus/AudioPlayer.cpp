#include "menus/AudioPlayer.h"

#include "menus/AudioManager.h"
#include "platform/core/Log.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"

namespace NALVEX::Gumbrawl {

void AudioPlayer::OnStart() {
  if (bound) return;
  auto* button = Object().GetComponent<platform::Button>();
  if (!button) {
    platform::Log::Write("AudioPlayer on '" + Object().Name() + "' has no button on its object");
    return;
  }
  bound = true;
  // A handle, not `this`: the listener outlives the player if only the player is destroyed,
  // and a copied button's listener must reach the copied player.
  platform::Ref<AudioPlayer> self(this);
  button->onClick.AddListener([self] {
    if (self && AudioManager::instance) AudioManager::instance->PlayButtonSound(self->index);
  });
}

}  // namespace NALVEX::Gumbrawl
