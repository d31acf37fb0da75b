/*
 * Combines a graphic's own colour, its control's tint and group opacity.
 */
#include "platform/ui/Graphic.h"

#include "platform/ui/OpacityGroup.h"

namespace platform {

Color Graphic::EffectiveColor() const {
  Color c = color * tint;
  c.a *= OpacityGroup::AlphaAt(Object());
  return c;
}

}  // namespace platform
