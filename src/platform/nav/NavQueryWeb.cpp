// The searches in the browser: Detour as the web page loads it beside the game, a wasm module
// of its own with its own memory (see NavWeb.h). Numbers cross as 32-bit floats both ways (a
// float widens to a JS double and back exactly); poly refs as unsigned 32-bit ids. Every
// setting is worked out in C++ before it crosses.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <algorithm>
#include <cstdint>

#include "platform/nav/NavQuery.h"
#include "platform/nav/NavWeb.h"

namespace platform {

namespace {

// Detour's status bits.
constexpr std::uint32_t kFailure = 1u << 31;
// These values repeat Detour's own, as its headers are not included here, and have to match the
// module the page loads. A status of 0x40000040 has bit 31 clear and bit 6 set: a success with a
// partial path.
constexpr std::uint32_t kPartialResult = 1u << 6;
constexpr std::uint32_t kOutOfNodes = 1u << 5;
constexpr std::uint32_t kBufferTooSmall = 1u << 4;
// A bit to test, not a value to compare, since a corner's flags can combine several.
constexpr unsigned char kStraightPathEnd = 2;
// Same limit as the native build's; a different one could make the two report different lists for
// the same move.
constexpr int kMaxVisited = 16;

// The status arrives as a signed int, so a failure is negative. The cast brings the bits back
// unsigned before the test: -2147483648 becomes 0x80000000, which is kFailure.
bool Failed(int status) { return (static_cast<std::uint32_t>(status) & kFailure) != 0; }

}  // namespace

// The JS side keeps one record per loaded mesh in globalThis.gumbrawlNavMeshes, and the
// package's argument objects (refs, vectors, arrays) in globalThis.gumbrawlNavScratch, made once.
EM_JS(int, gumbrawl_nav_ready, (), { return globalThis.gumbrawlRecast ? 1 : 0; });

// Returns the slot of the new mesh, 1 or more, or a negative code that NavQuery::Load turns into a
// message: -1 without the library, -2 for the tile, -3 for the query. The first call also makes
// the scratch objects and the mesh list, which the searches below rely on, so they need a loaded
// slot.
EM_JS(int, gumbrawl_nav_load, (const unsigned char* data, int size, int maxNodes), {
  const R = globalThis.gumbrawlRecast;
  if (!R) return -1;
  if (!globalThis.gumbrawlNavScratch) {
    // The same filter as the native Impl sets up. The 1 has to stay equal to NavQuery::kWalkFlag,
    // which the script cannot see.
    const filter = new R.dtQueryFilter();
    filter.setIncludeFlags(1);
    filter.setExcludeFlags(0);
    // Shared by all loaded meshes: each search overwrites what the last one left, so results are
    // copied out to the game's memory before the function returns.
    globalThis.gumbrawlNavScratch = {
      filter, ref: new R.UnsignedIntRef(), vec: new R.Vec3(), over: new R.BoolRef(), height: new R.FloatRef(),
      count: new R.IntRef(), polys: new R.UnsignedIntArray(), points: new R.FloatArray(),
      flags: new R.UnsignedCharArray(), refs: new R.UnsignedIntArray(), hit: new R.dtRaycastHit(),
    };
    // Index 0 is filled with null for good, so that slot 0 can mean "nothing loaded" in Impl.
    globalThis.gumbrawlNavMeshes = [null];
  }
  const bytes = new R.UnsignedCharArray();
  bytes.copy(HEAPU8.subarray(data, data + size), size);
  const mesh = new R.NavMesh();
  // On success the mesh owns the bytes and frees them with itself.
  if (!mesh.initSolo(bytes)) {
    // The mesh did not take the bytes, so they are freed by hand. In the next failure below, the
    // mesh already owns them and destroying it is enough.
    bytes.free();
    mesh.destroy();
    return -2;
  }
  const query = new R.NavMeshQuery();
  if (query.init(mesh, maxNodes) & 0x80000000) {
    // The query refers to the mesh, so it is destroyed first.
    query.destroy();
    mesh.destroy();
    return -3;
  }
  const meshes = globalThis.gumbrawlNavMeshes;
  let slot = meshes.indexOf(null, 1);
  if (slot < 0) slot = meshes.length;
  meshes[slot] = {mesh, query};
  return slot;
});

// Setting the entry to null offers the slot to the next load, whose search for a free one starts
// at index 1. With [null, A, null, B] it takes slot 2; with [null, A] it finds none and appends at
// 2.
EM_JS(void, gumbrawl_nav_free, (int slot), {
  const m = globalThis.gumbrawlNavMeshes[slot];
  globalThis.gumbrawlNavMeshes[slot] = null;
  m.query.destroy();
  m.mesh.destroy();
});

// Pointers are byte addresses in the game's memory, while HEAPF32 counts floats, hence the shift
// by 2: address 4096 is index 1024, and the view covers 1024 to 1026. Returns 0 when the search
// fails; out has meaning only when the returned ref is not 0.
EM_JS(int, gumbrawl_nav_nearest, (int slot, const float* center, const float* extents, float* out), {
  const q = globalThis.gumbrawlNavMeshes[slot].query, s = globalThis.gumbrawlNavScratch;
  const c = HEAPF32.subarray(center >> 2, (center >> 2) + 3), e = HEAPF32.subarray(extents >> 2, (extents >> 2) + 3);
  const status = q.findNearestPoly(c, e, s.filter, s.ref, s.vec, s.over);
  if (status & 0x80000000) return 0;
  HEAPF32[out >> 2] = s.vec.x;
  HEAPF32[(out >> 2) + 1] = s.vec.y;
  HEAPF32[(out >> 2) + 2] = s.vec.z;
  return s.ref.value;
});

// Refs reach the script as signed numbers, and >>> 0 makes them unsigned again: -1 becomes
// 4294967295. The whole status is returned, not just success, because FindPath reads its detail
// bits. The count is 0 on failure and never above maxPath, the room the caller has in out.
EM_JS(int, gumbrawl_nav_find_path,
      (int slot, unsigned startRef, unsigned endRef, const float* start, const float* end, unsigned* out, int maxPath,
       int* count), {
  const q = globalThis.gumbrawlNavMeshes[slot].query, s = globalThis.gumbrawlNavScratch;
  s.polys.resize(maxPath);
  const status = q.findPath(startRef >>> 0, endRef >>> 0, HEAPF32.subarray(start >> 2, (start >> 2) + 3),
                            HEAPF32.subarray(end >> 2, (end >> 2) + 3), s.filter, s.polys, maxPath);
  const n = (status & 0x80000000) ? 0 : Math.min(s.polys.size, maxPath);
  for (let i = 0; i < n; ++i) HEAPU32[(out >> 2) + i] = s.polys.get(i);
  HEAP32[count >> 2] = n;
  return status;
});

// Writes out only on success, so the caller has to check the status before reading it.
EM_JS(int, gumbrawl_nav_closest, (int slot, unsigned ref, const float* point, float* out), {
  const q = globalThis.gumbrawlNavMeshes[slot].query, s = globalThis.gumbrawlNavScratch;
  const status = q.closestPointOnPoly(ref >>> 0, HEAPF32.subarray(point >> 2, (point >> 2) + 3), s.vec, s.over);
  if (!(status & 0x80000000)) {
    HEAPF32[out >> 2] = s.vec.x;
    HEAPF32[(out >> 2) + 1] = s.vec.y;
    HEAPF32[(out >> 2) + 2] = s.vec.z;
  }
  return status;
});

// The path is copied into the module's own array one ref at a time, as the module cannot read the
// game's memory. Points take three floats per corner: with maxCorners 4, 12 floats and 4 flags.
// The refs array is there because the call takes one; its contents are not passed back.
EM_JS(int, gumbrawl_nav_straight,
      (int slot, const float* start, const float* end, const unsigned* path, int pathCount, float* points,
       unsigned char* flags, int maxCorners, int* count), {
  const q = globalThis.gumbrawlNavMeshes[slot].query, s = globalThis.gumbrawlNavScratch;
  s.polys.resize(pathCount);
  for (let i = 0; i < pathCount; ++i) s.polys.set(i, HEAPU32[(path >> 2) + i]);
  // The package writes into these as they stand: they must have the room first.
  s.points.resize(3 * maxCorners);
  s.flags.resize(maxCorners);
  s.refs.resize(maxCorners);
  const status = q.findStraightPath(HEAPF32.subarray(start >> 2, (start >> 2) + 3),
                                    HEAPF32.subarray(end >> 2, (end >> 2) + 3), s.polys, s.points, s.flags, s.refs,
                                    s.count, maxCorners, 0);
  const n = (status & 0x80000000) ? 0 : Math.min(s.count.value, maxCorners);
  for (let i = 0; i < 3 * n; ++i) HEAPF32[(points >> 2) + i] = s.points.get(i);
  for (let i = 0; i < n; ++i) HEAPU8[flags + i] = s.flags.get(i);
  HEAP32[count >> 2] = n;
  return status;
});

// Gives back the end point and the polygons crossed, at most maxVisited. On failure the count is 0
// and out is left unwritten.
EM_JS(int, gumbrawl_nav_move,
      (int slot, unsigned startRef, const float* start, const float* end, float* out, unsigned* visited,
       int maxVisited, int* count), {
  const q = globalThis.gumbrawlNavMeshes[slot].query, s = globalThis.gumbrawlNavScratch;
  s.polys.resize(maxVisited);
  const status = q.moveAlongSurface(startRef >>> 0, HEAPF32.subarray(start >> 2, (start >> 2) + 3),
                                    HEAPF32.subarray(end >> 2, (end >> 2) + 3), s.filter, s.vec, s.polys, maxVisited);
  const n = (status & 0x80000000) ? 0 : Math.min(s.polys.size, maxVisited);
  for (let i = 0; i < n; ++i) HEAPU32[(visited >> 2) + i] = s.polys.get(i);
  HEAP32[count >> 2] = n;
  if (!(status & 0x80000000)) {
    HEAPF32[out >> 2] = s.vec.x;
    HEAPF32[(out >> 2) + 1] = s.vec.y;
    HEAPF32[(out >> 2) + 2] = s.vec.z;
  }
  return status;
});

EM_JS(int, gumbrawl_nav_height, (int slot, unsigned ref, const float* point, float* height), {
  const q = globalThis.gumbrawlNavMeshes[slot].query, s = globalThis.gumbrawlNavScratch;
  const status = q.getPolyHeight(ref >>> 0, HEAPF32.subarray(point >> 2, (point >> 2) + 3), s.height);
  if (!(status & 0x80000000)) HEAPF32[height >> 2] = s.height.value;
  return status;
});

// Packs the result into four floats, the hit fraction first and then the wall's normal, which
// NavQuery::Raycast unpacks in the same order. The zeros ask for no options and no previous
// polygon.
EM_JS(int, gumbrawl_nav_raycast, (int slot, unsigned startRef, const float* start, const float* end, float* out), {
  const q = globalThis.gumbrawlNavMeshes[slot].query, s = globalThis.gumbrawlNavScratch;
  const status = q.raycast(startRef >>> 0, HEAPF32.subarray(start >> 2, (start >> 2) + 3),
                           HEAPF32.subarray(end >> 2, (end >> 2) + 3), s.filter, 0, s.hit, 0);
  if (!(status & 0x80000000)) {
    HEAPF32[out >> 2] = s.hit.t;
    for (let i = 0; i < 3; ++i) HEAPF32[(out >> 2) + 1 + i] = s.hit.get_hitNormal(i);
  }
  return status;
});

bool NavWeb::Ready() { return gumbrawl_nav_ready() != 0; }

// Holds only a slot number; the mesh and query live on the script side, so nothing there is
// released unless the slot is freed. NavQuery cannot be copied, which keeps two objects from
// freeing the same slot.
struct NavQuery::Impl {
  int slot = 0;
  mutable std::vector<float> points;
  mutable std::vector<unsigned char> flags;
  ~Impl() {
    if (slot > 0) gumbrawl_nav_free(slot);
  }
};

NavQuery::NavQuery() : impl(std::make_unique<Impl>()) {}
// Destroys Impl, whose destructor gives the slot back.
NavQuery::~NavQuery() = default;

bool NavQuery::Loaded() const { return impl->slot > 0; }

// The new mesh gets its slot while the old one still holds its own, so a failed load leaves the
// old mesh in use. Reloading a mesh in slot 1 may give slot 2, after which slot 1 is freed for a
// later load.
bool NavQuery::Load(std::span<const unsigned char> tile, int maxSearchNodes, std::string& error) {
  const int slot = gumbrawl_nav_load(tile.data(), static_cast<int>(tile.size()), maxSearchNodes);
  if (slot == -1) error = "the navigation library is not loaded (the page must load it before the game starts)";
  if (slot == -2) error = "loading the mesh data failed";
  if (slot == -3) error = "setting up path search failed";
  if (slot <= 0) return false;
  if (impl->slot > 0) gumbrawl_nav_free(impl->slot);
  impl->slot = slot;
  return true;
}

NavPolyRef NavQuery::FindNearestPoly(const glm::vec3& center, const glm::vec3& halfExtents, glm::vec3& nearest) const {
  if (!Loaded()) return 0;
  float out[3];
  const auto ref = static_cast<NavPolyRef>(gumbrawl_nav_nearest(impl->slot, &center.x, &halfExtents.x, out));
  // The three floats were copied out even if no polygon was found, so nearest is changed only for
  // a real ref.
  if (ref) nearest = {out[0], out[1], out[2]};
  return ref;
}

NavSearchResult NavQuery::FindPath(NavPolyRef startRef, NavPolyRef endRef, const glm::vec3& start, const glm::vec3& end,
                                   std::vector<NavPolyRef>& path, int maxPath) const {
  NavSearchResult result;
  path.resize(static_cast<std::size_t>(std::max(maxPath, 0)));
  if (!Loaded() || maxPath <= 0) {
    path.clear();
    return result;
  }
  int count = 0;
  // Unsigned, so that the failure bit is an ordinary bit and not the sign.
  const auto status = static_cast<std::uint32_t>(
      gumbrawl_nav_find_path(impl->slot, startRef, endRef, &start.x, &end.x, path.data(), maxPath, &count));
  // The count is already 0 after a failure, so this also empties the path then.
  path.resize(static_cast<std::size_t>(count));
  result.ok = (status & kFailure) == 0;
  result.partial = (status & kPartialResult) != 0;
  result.outOfNodes = (status & kOutOfNodes) != 0;
  result.bufferTooSmall = (status & kBufferTooSmall) != 0;
  return result;
}

bool NavQuery::ClosestPointOnPoly(NavPolyRef ref, const glm::vec3& point, glm::vec3& closest) const {
  if (!Loaded()) return false;
  float out[3];
  if (Failed(gumbrawl_nav_closest(impl->slot, ref, &point.x, out))) return false;
  closest = {out[0], out[1], out[2]};
  return true;
}

bool NavQuery::FindStraightPath(const glm::vec3& start, const glm::vec3& end, std::span<const NavPolyRef> path,
                                int maxCorners, std::vector<glm::vec3>& corners) const {
  corners.clear();
  if (!Loaded() || path.empty() || maxCorners <= 0) return false;
  // Sized before the call because the script writes straight into this memory and checks no bounds
  // here. The vectors keep their storage for the next path.
  impl->points.resize(3 * static_cast<std::size_t>(maxCorners));
  impl->flags.resize(static_cast<std::size_t>(maxCorners));
  int n = 0;
  if (Failed(gumbrawl_nav_straight(impl->slot, &start.x, &end.x, path.data(), static_cast<int>(path.size()),
                                   impl->points.data(), impl->flags.data(), maxCorners, &n)))
    return false;
  for (int i = 0; i < n; ++i) {
    // Corner i starts at float 3 * i: corner 2 is floats 6, 7 and 8.
    const float* p = impl->points.data() + 3 * i;
    corners.push_back({p[0], p[1], p[2]});
  }
  // False with corners filled means the path was cut short before its end, as in the native build.
  return n > 0 && (impl->flags[static_cast<std::size_t>(n - 1)] & kStraightPathEnd);
}

bool NavQuery::MoveAlongSurface(NavPolyRef startRef, const glm::vec3& start, const glm::vec3& end, glm::vec3& result,
                                std::vector<NavPolyRef>& visited) const {
  visited.resize(kMaxVisited);
  if (!Loaded()) {
    visited.clear();
    return false;
  }
  float out[3];
  int count = 0;
  const int status =
      gumbrawl_nav_move(impl->slot, startRef, &start.x, &end.x, out, visited.data(), kMaxVisited, &count);
  // Drops the unused part of the 16 entries, or all of them on failure, so no filler zeros are
  // left to be taken for polygons.
  visited.resize(Failed(status) ? 0 : static_cast<std::size_t>(count));
  if (Failed(status)) return false;
  result = {out[0], out[1], out[2]};
  return true;
}

bool NavQuery::PolyHeight(NavPolyRef ref, const glm::vec3& point, float& height) const {
  // Loaded comes first because slot 0 has no mesh record for the script to look in.
  return Loaded() && !Failed(gumbrawl_nav_height(impl->slot, ref, &point.x, &height));
}

bool NavQuery::Raycast(NavPolyRef startRef, const glm::vec3& start, const glm::vec3& end, float& t,
                       glm::vec3& normal) const {
  if (!Loaded()) return false;
  // One float for the fraction and three for the normal, the layout gumbrawl_nav_raycast writes.
  float out[4];
  if (Failed(gumbrawl_nav_raycast(impl->slot, startRef, &start.x, &end.x, out))) return false;
  t = out[0];
  normal = {out[1], out[2], out[3]};
  return true;
}

}  // namespace platform
#endif
