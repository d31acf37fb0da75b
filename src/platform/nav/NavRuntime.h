#pragma once
// Internal to platform/nav: include only from .cpp files of this folder; game code reaches
// the mesh through NavMesh and NavMeshAgent.
#include <span>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/nav/NavGroundHeights.h"
#include "platform/nav/NavMeshBuildSettings.h"
#include "platform/nav/NavPath.h"
#include "platform/nav/NavQuery.h"

namespace platform {

/// The built mesh's searches with the settings it was built with (every search of a scene
/// shares them; main thread only), and the searches the mesh and agents share.
class NavRuntime {
 public:
  /// The flag every walkable polygon carries; the filter demands it.
  static constexpr unsigned short kWalkFlag = NavQuery::kWalkFlag;
  /// Longest polygon corridor of a path; a longer one comes back partial.
  static constexpr int kMaxPathPolys = 256;

  /// Loads a packed tile built with `built`; the old mesh and every poly ref into it become
  /// invalid. On failure the old mesh stays and `error` says why.
  bool Reset(std::span<const unsigned char> packed, const NavMeshBuildSettings& built, NavGroundHeights ground,
             std::string& error);
  bool Built() const { return query.Loaded(); }

  /// The polygon nearest `point` within `halfExtents` and the closest point on it; 0 if none.
  NavPolyRef FindNearest(const glm::vec3& point, const glm::vec3& halfExtents, glm::vec3& nearest) const;

  /// Polygons from `startRef` (at `start`) towards `target`, and where the path ends: the
  /// target snapped to the mesh, or the reachable point nearest it. Invalid leaves `polys`
  /// empty. Complete needs a full search that ends on the target's own polygon, with the
  /// target no further from the mesh than the agent's radius (plus a cell) across and half the
  /// agent's height up or down.
  NavPathStatus FindPolyPath(NavPolyRef startRef, const glm::vec3& start, const glm::vec3& target,
                             std::vector<NavPolyRef>& polys, glm::vec3& end) const;

  /// `meshPoint` (a point of the mesh) moved down or up onto the real ground under it; as it
  /// was if no ground triangle is close enough.
  glm::vec3 OnGround(const glm::vec3& meshPoint) const;

  /// Corner points of the shortest way through `polys` from `start` to `end`.
  void StraightPath(const glm::vec3& start, const glm::vec3& end, std::span<const NavPolyRef> polys,
                    std::vector<glm::vec3>& corners) const;

  NavQuery query;
  /// The packed tile the searches run on, as the builder made it.
  std::vector<unsigned char> tile;
  NavMeshBuildSettings settings;
  NavGroundHeights ground;
};

}  // namespace platform
