#pragma once
#include "platform/scene/Component.h"
#include "platform/ui/Color.h"

namespace platform {

/// What images and text labels share: a colour, a tint set by a control (a button's state),
/// and whether pointers stop at it. Needs a UiRect on the same object to have an area.
class Graphic : public Component {
 public:
  Color color{1.f, 1.f, 1.f, 1.f};
  /// Whether pointers hit this graphic (and so the controls on it and its ancestors).
  bool raycastTarget = true;

  /// The multiplier a control puts on the colour (white: none).
  Color Tint() const { return tint; }
  /// Replaces the tint (controls call this; game code sets `color`).
  void SetTint(const Color& value) { tint = value; }
  /// color × tint, with alpha also multiplied by the opacity groups above (what a renderer
  /// draws).
  Color EffectiveColor() const;

 protected:
  Graphic() = default;

 private:
  Color tint{1.f, 1.f, 1.f, 1.f};
};

}  // namespace platform
