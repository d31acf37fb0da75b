#pragma once
// Internal to platform/nav: include only from .cpp files of this folder.
#include <vector>

#include <glm/vec3.hpp>

#include "platform/nav/NavCorridor.h"
#include "platform/nav/NavPath.h"

namespace platform {

/// What an agent knows while it walks: its corridor of polygons (position on the mesh and
/// the path ahead), its velocity and its destination.
struct NavAgentState {
  NavCorridor corridor;
  glm::vec3 velocity{0.f};
  /// Where this slice of movement would take the agent, before the mesh constrains it.
  glm::vec3 next{0.f};
  glm::vec3 destination{0.f};
  NavPathStatus pathStatus = NavPathStatus::Invalid;
  bool hasPath = false;
  bool onMesh = false;
  /// The object's world position as the agent last left it; anything else means it was moved.
  glm::vec3 written{0.f};
  /// One log line per spell off the mesh, not one per call.
  bool warnedOffMesh = false;
  std::vector<NavPolyRef> scratch;
  std::vector<glm::vec3> corners;  // within DesiredVelocity
};

}  // namespace platform
