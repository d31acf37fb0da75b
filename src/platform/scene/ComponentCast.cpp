/*
 * Draws class numbers from one counter, so no two KindOf instantiations share one.
 */
#include "platform/scene/ComponentCast.h"

namespace platform {

std::uint32_t ComponentCast::NextKind() {
  static std::uint32_t last = 0;
  return ++last;
}

}  // namespace platform
