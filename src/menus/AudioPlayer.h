#pragma once
#include "platform/scene/Component.h"

namespace NALVEX::Gumbrawl {

/// Gives the button on its own object a click sound: on its first frame it adds a listener
/// that plays button sound `index` through the `AudioManager::instance` of the moment of
/// the click (no manager then: no sound).
class AudioPlayer : public platform::Component {
 public:
  /// Which button sound, 0..4 (scene value); others play nothing.
  int index = 0;

  AudioPlayer() = default;

 protected:
  void OnStart() override;

 private:
  // A copy of a started player finds its listener already copied (and remapped) with the
  // button, so it must not add a second one.
  bool bound = false;
};

}  // namespace NALVEX::Gumbrawl
