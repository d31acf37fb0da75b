#pragma once
#include <glm/vec3.hpp>

namespace platform {

/// Where a straight move over the navigation mesh stopped (NavMesh::Raycast).
struct NavHit {
  /// World point where the move stopped: the wall, or the end point if nothing was in the way.
  glm::vec3 position{0.f};
  /// Unit normal of the wall that stopped the move (horizontal); zero if nothing did.
  glm::vec3 normal{0.f};
  /// Horizontal distance travelled from the start, in world units.
  float distance = 0.f;
  /// True if a wall (the edge of the mesh) was met before the end point.
  bool hit = false;
};

}  // namespace platform
