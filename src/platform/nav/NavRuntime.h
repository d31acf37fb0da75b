#pragma once
// Internal to platform/nav: Detour types. Include only from .cpp files of this folder; game
// code reaches the mesh through NavMesh and NavMeshAgent.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <vector>

#include <glm/gtc/type_ptr.hpp>
#include <glm/vec3.hpp>

#include "platform/nav/NavGroundHeights.h"
#include "platform/nav/NavMeshBuildSettings.h"
#include "platform/nav/NavPath.h"

namespace platform {

/// The built Detour mesh with the settings it was built with, the one query object that every
/// search of a scene shares (main thread only), and the searches the mesh and agents share.
class NavRuntime {
 public:
  /// The flag every walkable polygon carries; the default filter demands it.
  static constexpr unsigned short kWalkFlag = 1;
  /// Longest polygon corridor of a path; a longer one comes back partial.
  static constexpr int kMaxPathPolys = 256;

  NavRuntime();
  ~NavRuntime();
  NavRuntime(const NavRuntime&) = delete;
  NavRuntime& operator=(const NavRuntime&) = delete;

  /// Takes a new mesh; the old one and every poly ref into it become invalid.
  void Reset(dtNavMesh* newMesh, dtNavMeshQuery* newQuery, const NavMeshBuildSettings& built,
             NavGroundHeights ground);
  bool Built() const { return mesh != nullptr; }

  /// The polygon nearest `point` within `halfExtents` and the closest point on it; 0 if none.
  dtPolyRef FindNearest(const glm::vec3& point, const glm::vec3& halfExtents, glm::vec3& nearest) const;

  /// Polygons from `startRef` (at `start`) towards `target`, and where the path ends: the
  /// target snapped to the mesh, or the reachable point nearest it. Invalid leaves `polys`
  /// empty. Complete needs a full search that ends on the target's own polygon, with the
  /// target no further from the mesh than the agent's radius (plus a cell) across and half the
  /// agent's height up or down.
  NavPathStatus FindPolyPath(dtPolyRef startRef, const glm::vec3& start, const glm::vec3& target,
                             std::vector<dtPolyRef>& polys, glm::vec3& end) const;

  /// `meshPoint` (a point of the mesh) moved down or up onto the real ground under it; as it
  /// was if no ground triangle is close enough.
  glm::vec3 OnGround(const glm::vec3& meshPoint) const;

  /// Corner points of the shortest way through `polys` from `start` to `end`.
  void StraightPath(const glm::vec3& start, const glm::vec3& end, const dtPolyRef* polys, int count,
                    std::vector<glm::vec3>& corners) const;

  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtQueryFilter filter;
  NavMeshBuildSettings settings;
  NavGroundHeights ground;
};

inline const float* Ptr(const glm::vec3& v) { return glm::value_ptr(v); }
inline glm::vec3 Vec(const float* p) { return {p[0], p[1], p[2]}; }

}  // namespace platform
