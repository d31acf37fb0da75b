// The searches on the Detour library linked into the game (every build but the browser's).
#ifndef __EMSCRIPTEN__
#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cstring>

#include <glm/gtc/type_ptr.hpp>

#include "platform/nav/NavQuery.h"
#include "platform/nav/NavWeb.h"

namespace platform {

namespace {

// glm keeps x, y and z side by side, so Detour can read the vector as a float[3]. The pointer
// looks into the caller's vector and is good only as long as that vector is.
const float* Ptr(const glm::vec3& v) { return glm::value_ptr(v); }
glm::vec3 Vec(const float* p) { return {p[0], p[1], p[2]}; }

// Longest list of polygons one surface move reports; a move crosses a handful at most.
constexpr int kMaxVisited = 16;

}  // namespace

bool NavWeb::Ready() { return true; }

// Owns the Detour mesh and query, which are both null until a Load succeeds and then both set. The
// two vectors are buffers FindStraightPath reuses between calls, mutable because the searches are
// const.
struct NavQuery::Impl {
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtQueryFilter filter;
  mutable std::vector<float> points;
  mutable std::vector<unsigned char> flags;

  Impl() {
    // A polygon passes if it shares a bit with the include flags and none with the exclude flags:
    // with 1 and 0, polygon flags 1 or 3 pass and 0 does not.
    filter.setIncludeFlags(kWalkFlag);
    filter.setExcludeFlags(0);
  }
  ~Impl() { Free(); }
  void Free() {
    // The query points into the mesh, so it goes first. Both free functions accept null, which
    // covers an Impl that never loaded.
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
    query = nullptr;
    mesh = nullptr;
  }
};

NavQuery::NavQuery() : impl(std::make_unique<Impl>()) {}
// Defined where Impl is complete, since unique_ptr needs the full type to delete it.
NavQuery::~NavQuery() = default;

bool NavQuery::Loaded() const { return impl->query != nullptr; }

bool NavQuery::Load(std::span<const unsigned char> tile, int maxSearchNodes, std::string& error) {
  // The mesh later releases this block with dtFree, so it has to come from dtAlloc.
  auto* data = static_cast<unsigned char*>(dtAlloc(tile.size(), DT_ALLOC_PERM));
  if (!data) {
    error = "could not allocate the mesh data";
    return false;
  }
  std::memcpy(data, tile.data(), tile.size());
  dtNavMesh* mesh = dtAllocNavMesh();
  if (!mesh || dtStatusFailed(mesh->init(data, static_cast<int>(tile.size()), DT_TILE_FREE_DATA))) {
    // A mesh that failed to load never took the data.
    dtFreeNavMesh(mesh);
    dtFree(data);
    error = "loading the mesh data failed";
    return false;
  }
  dtNavMeshQuery* query = dtAllocNavMeshQuery();
  if (!query || dtStatusFailed(query->init(mesh, maxSearchNodes))) {
    dtFreeNavMeshQuery(query);
    // The mesh owns the tile by now and frees it as well; a dtFree of data here would free it
    // twice.
    dtFreeNavMesh(mesh);
    error = "setting up path search failed";
    return false;
  }
  // Every failure returns before this point, so the old mesh goes only once its replacement is
  // complete.
  impl->Free();
  impl->mesh = mesh;
  impl->query = query;
  return true;
}

NavPolyRef NavQuery::FindNearestPoly(const glm::vec3& center, const glm::vec3& halfExtents, glm::vec3& nearest) const {
  if (!impl->query) return 0;
  dtPolyRef ref = 0;
  float p[3];
  // Finding nothing in the box counts as success with ref 0, and p is then unset, so the ref is
  // tested before p is read.
  if (dtStatusFailed(impl->query->findNearestPoly(Ptr(center), Ptr(halfExtents), &impl->filter, &ref, p)) || !ref)
    return 0;
  nearest = Vec(p);
  return ref;
}

NavSearchResult NavQuery::FindPath(NavPolyRef startRef, NavPolyRef endRef, const glm::vec3& start, const glm::vec3& end,
                                   std::vector<NavPolyRef>& path, int maxPath) const {
  path.resize(static_cast<std::size_t>(std::max(maxPath, 0)));
  NavSearchResult result;
  if (!impl->query || maxPath <= 0) {
    path.clear();
    return result;
  }
  int count = 0;
  const dtStatus status =
      impl->query->findPath(startRef, endRef, Ptr(start), Ptr(end), &impl->filter, path.data(), &count, maxPath);
  // Shrinks the buffer to what was found: with maxPath 256 and 12 polygons, 12 entries remain. A
  // failed search leaves none.
  path.resize(dtStatusFailed(status) ? 0 : static_cast<std::size_t>(count));
  result.ok = dtStatusSucceed(status);
  // The detail bits come beside success, so ok and partial can both be true.
  result.partial = dtStatusDetail(status, DT_PARTIAL_RESULT);
  result.outOfNodes = dtStatusDetail(status, DT_OUT_OF_NODES);
  result.bufferTooSmall = dtStatusDetail(status, DT_BUFFER_TOO_SMALL);
  return result;
}

bool NavQuery::ClosestPointOnPoly(NavPolyRef ref, const glm::vec3& point, glm::vec3& closest) const {
  if (!impl->query) return false;
  float p[3];
  bool over = false;
  if (dtStatusFailed(impl->query->closestPointOnPoly(ref, Ptr(point), p, &over))) return false;
  closest = Vec(p);
  return true;
}

bool NavQuery::FindStraightPath(const glm::vec3& start, const glm::vec3& end, std::span<const NavPolyRef> path,
                                int maxCorners, std::vector<glm::vec3>& corners) const {
  corners.clear();
  if (!impl->query || path.empty() || maxCorners <= 0) return false;
  impl->points.resize(3 * static_cast<std::size_t>(maxCorners));
  impl->flags.resize(static_cast<std::size_t>(maxCorners));
  int n = 0;
  if (dtStatusFailed(impl->query->findStraightPath(Ptr(start), Ptr(end), path.data(), static_cast<int>(path.size()),
                                                   impl->points.data(), impl->flags.data(), nullptr, &n, maxCorners)))
    return false;
  for (int i = 0; i < n; ++i) corners.push_back(Vec(impl->points.data() + 3 * i));
  // When maxCorners cuts the path short, the last corner lacks the end flag: this returns false,
  // yet corners holds the points found.
  return n > 0 && (impl->flags[static_cast<std::size_t>(n - 1)] & DT_STRAIGHTPATH_END);
}

bool NavQuery::MoveAlongSurface(NavPolyRef startRef, const glm::vec3& start, const glm::vec3& end, glm::vec3& result,
                                std::vector<NavPolyRef>& visited) const {
  visited.resize(kMaxVisited);
  if (!impl->query) {
    visited.clear();
    return false;
  }
  float p[3];
  int count = 0;
  if (dtStatusFailed(impl->query->moveAlongSurface(startRef, Ptr(start), Ptr(end), &impl->filter, p, visited.data(),
                                                   &count, kMaxVisited))) {
    visited.clear();
    return false;
  }
  visited.resize(static_cast<std::size_t>(count));
  result = Vec(p);
  return true;
}

bool NavQuery::PolyHeight(NavPolyRef ref, const glm::vec3& point, float& height) const {
  return impl->query && dtStatusSucceed(impl->query->getPolyHeight(ref, Ptr(point), &height));
}

bool NavQuery::Raycast(NavPolyRef startRef, const glm::vec3& start, const glm::vec3& end, float& t,
                       glm::vec3& normal) const {
  if (!impl->query) return false;
  // Without room for the polygons crossed, as the browser's Detour offers it.
  dtRaycastHit hit{};
  // The zeroed hit has no path buffer and a maxPath of 0, so Detour stores no polygons in it.
  if (dtStatusFailed(impl->query->raycast(startRef, Ptr(start), Ptr(end), &impl->filter, 0, &hit, 0))) return false;
  t = hit.t;
  normal = Vec(hit.hitNormal);
  return true;
}

}  // namespace platform
#endif
