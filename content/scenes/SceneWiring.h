#pragma once
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Button.h"

namespace platform {
class AudioSource;
class Scene;
class SceneObject;
class Transform;
}  // namespace platform

namespace NALVEX::Gumbrawl {

class AudioManager;
class GameController;
class MusicPlayer;

/// What both scenes wire their managers and buttons with.
namespace SceneWiring {

/// A click of `button` calls `operation` on `target` while the target lives (a handle, not a
/// pointer: the listener may outlive what it calls).
template <typename T, typename Operation>
void Bind(const platform::Ref<platform::Button>& button, T& target, Operation operation) {
  button->onClick.AddListener([to = platform::Ref<T>(target), operation] {
    if (to) ((*to).*operation)();
  });
}

/// Gives a button its click sound (0..4 picks the pitch).
void ClickSound(const platform::Ref<platform::Button>& button, int index);

/// A child of `parent` named `name` that plays `clip`.
platform::AudioSource& SoundPlayer(platform::Scene& scene, platform::SceneObject& parent, const std::string& name,
                                   std::shared_ptr<const platform::AudioClip> clip);

/// The scene's sound manager under `root`, with every clip list filled (the fighters' blow
/// lists too, as every scene's sound manager promises them) and the sound switch's two buttons.
AudioManager& AddAudioManager(platform::Scene& scene, platform::Transform* root,
                              const platform::Ref<platform::Button>& soundOn,
                              const platform::Ref<platform::Button>& soundOff);

/// The scene's music and ambience under `root`, chosen by `match`'s waves and level (none: the
/// menu loop and no ambience).
MusicPlayer& AddMusic(platform::Scene& scene, platform::Transform* root, GameController* match);

}  // namespace SceneWiring
}  // namespace NALVEX::Gumbrawl
