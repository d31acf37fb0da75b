#include "platform/nav/NavRuntime.h"

#include <cmath>
#include <utility>

namespace platform {

bool NavRuntime::Reset(std::span<const unsigned char> packed, const NavMeshBuildSettings& built,
                       NavGroundHeights heights, std::string& error) {
  if (!query.Load(packed, built.maxSearchNodes, error)) return false;
  tile.assign(packed.begin(), packed.end());
  settings = built;
  ground = std::move(heights);
  return true;
}

glm::vec3 NavRuntime::OnGround(const glm::vec3& meshPoint) const {
  // Voxel tops round up by up to a cell height and the detail mesh may sit one more above,
  // give or take its sampling error; the real ground lies in that band below the mesh.
  const float slack = settings.cellHeight * (settings.detailSampleMaxError + 0.5f);
  const glm::vec3 guess = meshPoint - glm::vec3(0.f, settings.cellHeight, 0.f);
  const std::optional<float> y = ground.HeightAt(guess, settings.cellHeight + slack, settings.cellHeight + slack);
  return y ? glm::vec3(meshPoint.x, *y, meshPoint.z) : meshPoint;
}

NavPolyRef NavRuntime::FindNearest(const glm::vec3& point, const glm::vec3& halfExtents, glm::vec3& nearest) const {
  return query.FindNearestPoly(point, halfExtents, nearest);
}

NavPathStatus NavRuntime::FindPolyPath(NavPolyRef startRef, const glm::vec3& start, const glm::vec3& target,
                                       std::vector<NavPolyRef>& polys, glm::vec3& end) const {
  polys.clear();
  if (!query.Loaded() || !startRef) return NavPathStatus::Invalid;
  glm::vec3 snapped;
  const NavPolyRef endRef = FindNearest(target, settings.queryExtents, snapped);
  if (!endRef) return NavPathStatus::Invalid;

  const NavSearchResult search = query.FindPath(startRef, endRef, start, snapped, polys, kMaxPathPolys);
  if (!search.ok || polys.empty()) {
    polys.clear();
    return NavPathStatus::Invalid;
  }

  // A search that ran out of nodes or room, or stopped short of the target's polygon, ends
  // at the reachable point nearest the target instead.
  const bool reachedEndPoly = polys.back() == endRef && !search.partial && !search.outOfNodes && !search.bufferTooSmall;
  end = snapped;
  if (polys.back() != endRef) {
    glm::vec3 closest;
    if (query.ClosestPointOnPoly(polys.back(), snapped, closest)) end = closest;
  }
  // The mesh stops an agent's radius short of walls, so a target standing by a wall snaps
  // that far; further than that it stands somewhere an agent cannot.
  const float across = LengthAcross(target.x - snapped.x, target.z - snapped.z);
  const bool snappedNear = across <= settings.agentRadius + settings.cellSize &&
                           std::fabs(target.y - OnGround(snapped).y) <= settings.agentHeight * 0.5f;
  return reachedEndPoly && snappedNear ? NavPathStatus::Complete : NavPathStatus::Partial;
}

void NavRuntime::StraightPath(const glm::vec3& start, const glm::vec3& end, std::span<const NavPolyRef> polys,
                              std::vector<glm::vec3>& corners) const {
  query.FindStraightPath(start, end, polys, kMaxPathPolys, corners);
  for (glm::vec3& corner : corners) corner = OnGround(corner);
}

}  // namespace platform
