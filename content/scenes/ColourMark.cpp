#include "scenes/ColourMark.h"

#include <cmath>

namespace NALVEX::Gumbrawl {

void ColourMark::Follow() {
  if (!watched || !mark) return;
  const platform::Color& c = watched->color;
  // Colours made from bytes may differ in the last bit from one made here.
  constexpr float kNear = 1.f / 512.f;
  const bool shown = std::abs(c.r - when.r) < kNear && std::abs(c.g - when.g) < kNear &&
                     std::abs(c.b - when.b) < kNear && std::abs(c.a - when.a) < kNear;
  if (mark->ActiveSelf() != shown) mark->SetActive(shown);
}

}  // namespace NALVEX::Gumbrawl
