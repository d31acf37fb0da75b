#include "platform/nav/NavRuntime.h"

#include <cmath>
#include <utility>

namespace platform {

NavRuntime::NavRuntime() {
  filter.setIncludeFlags(kWalkFlag);
  filter.setExcludeFlags(0);
}

NavRuntime::~NavRuntime() {
  dtFreeNavMeshQuery(query);
  dtFreeNavMesh(mesh);
}

void NavRuntime::Reset(dtNavMesh* newMesh, dtNavMeshQuery* newQuery, const NavMeshBuildSettings& built,
                       NavGroundHeights heights) {
  dtFreeNavMeshQuery(query);
  dtFreeNavMesh(mesh);
  mesh = newMesh;
  query = newQuery;
  settings = built;
  ground = std::move(heights);
}

glm::vec3 NavRuntime::OnGround(const glm::vec3& meshPoint) const {
  // Voxel tops round up by up to a cell height and the detail mesh may sit one more above,
  // give or take its sampling error; the real ground lies in that band below the mesh.
  const float slack = settings.cellHeight * (settings.detailSampleMaxError + 0.5f);
  const glm::vec3 guess = meshPoint - glm::vec3(0.f, settings.cellHeight, 0.f);
  const std::optional<float> y = ground.HeightAt(guess, settings.cellHeight + slack, settings.cellHeight + slack);
  return y ? glm::vec3(meshPoint.x, *y, meshPoint.z) : meshPoint;
}

dtPolyRef NavRuntime::FindNearest(const glm::vec3& point, const glm::vec3& halfExtents, glm::vec3& nearest) const {
  if (!query) return 0;
  dtPolyRef ref = 0;
  float p[3];
  if (dtStatusFailed(query->findNearestPoly(Ptr(point), Ptr(halfExtents), &filter, &ref, p)) || ref == 0) return 0;
  nearest = Vec(p);
  return ref;
}

NavPathStatus NavRuntime::FindPolyPath(dtPolyRef startRef, const glm::vec3& start, const glm::vec3& target,
                                       std::vector<dtPolyRef>& polys, glm::vec3& end) const {
  polys.clear();
  if (!query || !startRef) return NavPathStatus::Invalid;
  glm::vec3 snapped;
  const dtPolyRef endRef = FindNearest(target, settings.queryExtents, snapped);
  if (!endRef) return NavPathStatus::Invalid;

  polys.resize(kMaxPathPolys);
  int count = 0;
  const dtStatus status =
      query->findPath(startRef, endRef, Ptr(start), Ptr(snapped), &filter, polys.data(), &count, kMaxPathPolys);
  if (dtStatusFailed(status) || count == 0) {
    polys.clear();
    return NavPathStatus::Invalid;
  }
  polys.resize(static_cast<std::size_t>(count));

  // A search that ran out of nodes or room, or stopped short of the target's polygon, ends
  // at the reachable point nearest the target instead.
  const bool reachedEndPoly = polys.back() == endRef && !dtStatusDetail(status, DT_PARTIAL_RESULT) &&
                              !dtStatusDetail(status, DT_OUT_OF_NODES) && !dtStatusDetail(status, DT_BUFFER_TOO_SMALL);
  end = snapped;
  if (polys.back() != endRef) {
    float closest[3];
    bool over = false;
    if (dtStatusSucceed(query->closestPointOnPoly(polys.back(), Ptr(snapped), closest, &over))) end = Vec(closest);
  }
  // The mesh stops an agent's radius short of walls, so a target standing by a wall snaps
  // that far; further than that it stands somewhere an agent cannot.
  const float across = std::hypot(target.x - snapped.x, target.z - snapped.z);
  const bool snappedNear = across <= settings.agentRadius + settings.cellSize &&
                           std::fabs(target.y - OnGround(snapped).y) <= settings.agentHeight * 0.5f;
  return reachedEndPoly && snappedNear ? NavPathStatus::Complete : NavPathStatus::Partial;
}

void NavRuntime::StraightPath(const glm::vec3& start, const glm::vec3& end, const dtPolyRef* polys, int count,
                              std::vector<glm::vec3>& corners) const {
  corners.clear();
  if (!query || count <= 0) return;
  static constexpr int kMaxCorners = kMaxPathPolys;
  float points[3 * kMaxCorners];
  int n = 0;
  if (dtStatusFailed(query->findStraightPath(Ptr(start), Ptr(end), polys, count, points, nullptr, nullptr, &n,
                                             kMaxCorners)))
    return;
  corners.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) corners.push_back(OnGround(Vec(points + 3 * i)));
}

}  // namespace platform
