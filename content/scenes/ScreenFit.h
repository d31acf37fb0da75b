#pragma once
#include <glm/vec2.hpp>

#include "platform/scene/Component.h"

namespace NALVEX::Gumbrawl {

/// Sits on a screen-space canvas and picks its scale so the layout is never smaller than
/// `minimumLayout` on either side: on a wide or a tall screen the interface shrinks until it
/// fits, instead of running its rows into one another. Otherwise the canvas scales as it
/// would by its reference resolution (width and height ratios blended halfway). A portrait
/// screen (taller than wide) needs only `portraitLayout`: the objects that a landscape row
/// would crowd carry a PortraitPlacement that stacks them, so the text stays readable.
class ScreenFit : public platform::Component {
 public:
  /// The reference screen the layout is made for, in layout units.
  glm::vec2 referenceLayout{1280.f, 720.f};
  /// The least room the screens need, in layout units.
  glm::vec2 minimumLayout{1200.f, 720.f};
  /// The least room the screens need on a portrait screen, in layout units.
  glm::vec2 portraitLayout{760.f, 1200.f};

  /// Pixels per layout unit for a screen of `pixels`.
  float ScaleFor(glm::vec2 pixels) const;

 protected:
  void OnCreate() override { Apply(); }
  void OnUpdate() override { Apply(); }

 private:
  void Apply();
};

}  // namespace NALVEX::Gumbrawl
