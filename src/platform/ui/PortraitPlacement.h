#pragma once
#include <glm/vec2.hpp>

#include "platform/scene/Component.h"

namespace platform {

/// Where an interface object stands on a portrait screen (taller than wide), where a
/// landscape row would not fit: it keeps the object's own placement for landscape and swaps
/// between the two whenever its canvas's screen turns (checked as it is enabled and every frame).
class PortraitPlacement : public Component {
 public:
  struct Placement {
    glm::vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f}, position{0.f}, sizeDelta{0.f};
  };
  /// The placement on a portrait screen (anchors and pivot as fractions, layout units).
  Placement portrait;

  /// True when a screen of `pixels` is laid out in portrait.
  static bool IsPortrait(glm::vec2 pixels) { return pixels.y > pixels.x; }

 protected:
  void OnEnable() override { Apply(); }
  void OnUpdate() override { Apply(); }

 private:
  void Apply();
  Placement landscape;
  bool taken = false;     // `landscape` holds the object's own placement
  bool inPortrait = false;
};

}  // namespace platform
