/*
 * Measures a path by summing its corner-to-corner distances, giving 0 below two corners, and
 * resets it for reuse.
 */
#include "platform/nav/NavPath.h"

#include <glm/geometric.hpp>

namespace platform {

float NavPath::Length() const {
  float length = 0.f;
  for (std::size_t i = 1; i < corners.size(); ++i) length += glm::distance(corners[i - 1], corners[i]);
  return length;
}

void NavPath::Clear() {
  corners.clear();
  status = NavPathStatus::Invalid;
}

}  // namespace platform
