#pragma once
#include <glm/vec2.hpp>

#include "platform/scene/Component.h"

namespace platform {

/// Where an interface object stands on a portrait screen (taller than wide), where a
/// landscape row would not fit: it keeps the object's own placement for landscape and swaps
/// between the two whenever its canvas's screen turns: it looks as it is enabled, and the UI
/// system has it look again in the next frame and whenever a screen of the scene turns (after
/// the frame's pointer dispatch, so the frame's second layout pass places it); not otherwise.
class PortraitPlacement : public Component {
 public:
  struct Placement {
    glm::vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f}, position{0.f}, sizeDelta{0.f};
  };
  /// The placement on a portrait screen (anchors and pivot as fractions, layout units).
  Placement portrait;

  /// True when a screen of `pixels` is laid out in portrait.
  static bool IsPortrait(glm::vec2 pixels) { return pixels.y > pixels.x; }

  /// Takes the placement of its canvas's screen as it stands now (nothing when it already has).
  void Apply();

 protected:
  void OnEnable() override;

 private:
  Placement landscape;
  bool taken = false;     // `landscape` holds the object's own placement
  bool inPortrait = false;
};

}  // namespace platform
