#include "platform/nav/NavMeshBuilder.h"

#include <chrono>
#include <cmath>
#include <deque>
#include <memory>
#include <numbers>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavGroundHeights.h"
#include "platform/nav/NavRuntime.h"
#include "platform/nav/NavTilePipeline.h"

namespace platform {

namespace {

// A 30 m arena at the default 0.2 m is 150 x 150 cells; this is room for a few square km.
constexpr int kMaxGridCells = 4096 * 4096;

// Recast's area ids: nothing, and walkable ground.
constexpr unsigned char kNullArea = 0;
constexpr unsigned char kWalkableArea = 63;
// Detour's most vertices per polygon.
constexpr int kVertsPerPolygon = 6;

NavMeshBuildResult Fail(NavMeshBuildResult result, const std::string& step, const std::string& reason = {}) {
  result.ok = false;
  result.error = "NavMesh build: " + step;
  if (!reason.empty()) result.error += " (" + reason + ")";
  return result;
}

bool SameSettings(const NavMeshBuildSettings& a, const NavMeshBuildSettings& b) {
  return a.agentRadius == b.agentRadius && a.agentHeight == b.agentHeight && a.agentMaxClimb == b.agentMaxClimb &&
         a.agentMaxSlope == b.agentMaxSlope && a.cellSize == b.cellSize && a.cellHeight == b.cellHeight &&
         a.regionMinSize == b.regionMinSize && a.regionMergeSize == b.regionMergeSize &&
         a.edgeMaxLength == b.edgeMaxLength && a.edgeMaxError == b.edgeMaxError &&
         a.detailSampleDistance == b.detailSampleDistance && a.detailSampleMaxError == b.detailSampleMaxError &&
         a.queryExtents == b.queryExtents && a.maxSearchNodes == b.maxSearchNodes;
}

// The packed tiles of recent builds, by their whole input: a scene built again (each return
// from the menu) gets the very bytes the voxel pipeline made, without running it. Main thread.
struct CachedBuild {
  NavMeshBuildSettings settings;
  NavGeometry geometry;
  std::vector<unsigned char> data;  // as dtCreateNavMeshData packed it, before Detour linked it
  int polygonCount = 0, gridWidth = 0, gridDepth = 0;
};
// A few inputs: the game has one scene with a mesh; tests build many small ones.
constexpr std::size_t kCachedBuilds = 4;
std::deque<CachedBuild>& Cache() {
  static std::deque<CachedBuild> cache;
  return cache;
}

const CachedBuild* FindCached(const NavGeometry& geometry, const NavMeshBuildSettings& s) {
  for (const CachedBuild& c : Cache())
    if (SameSettings(c.settings, s) && c.geometry.Vertices() == geometry.Vertices() &&
        c.geometry.Indices() == geometry.Indices() && c.geometry.Walkable() == geometry.Walkable())
      return &c;
  return nullptr;
}

}  // namespace

std::vector<unsigned char> TriangleAreas(const NavGeometry& geometry, float maxSlopeDegrees) {
  const float minUp = std::cos(maxSlopeDegrees / 180.f * std::numbers::pi_v<float>);
  const auto& v = geometry.Vertices();
  const auto& idx = geometry.Indices();
  std::vector<unsigned char> areas(static_cast<std::size_t>(geometry.TriangleCount()), kNullArea);
  for (std::size_t t = 0; t < areas.size(); ++t) {
    if (!geometry.Walkable()[t]) continue;
    const float* a = &v[3 * static_cast<std::size_t>(idx[3 * t])];
    const float* b = &v[3 * static_cast<std::size_t>(idx[3 * t + 1])];
    const float* c = &v[3 * static_cast<std::size_t>(idx[3 * t + 2])];
    const float e0[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const float e1[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    const float n[3] = {e0[1] * e1[2] - e0[2] * e1[1], e0[2] * e1[0] - e0[0] * e1[2], e0[0] * e1[1] - e0[1] * e1[0]};
    const float len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (len > 0.f && n[1] / len > minUp) areas[t] = kWalkableArea;
  }
  return areas;
}

NavTileConfig MakeTileConfig(const NavGeometry& geometry, const NavMeshBuildSettings& s) {
  NavTileConfig cfg;
  cfg.cellSize = s.cellSize;
  cfg.cellHeight = s.cellHeight;
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.cellHeight));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.cellHeight));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cellSize));
  cfg.maxEdgeLength = static_cast<int>(s.edgeMaxLength / cfg.cellSize);
  cfg.maxSimplificationError = s.edgeMaxError;
  cfg.minRegionArea = s.regionMinSize * s.regionMinSize;
  cfg.mergeRegionArea = s.regionMergeSize * s.regionMergeSize;
  cfg.maxVertsPerPoly = kVertsPerPolygon;
  cfg.detailSampleDistance = s.detailSampleDistance < 0.9f ? 0.f : cfg.cellSize * s.detailSampleDistance;
  cfg.detailSampleMaxError = cfg.cellHeight * s.detailSampleMaxError;
  cfg.agentHeight = s.agentHeight;
  cfg.agentRadius = s.agentRadius;
  cfg.agentMaxClimb = s.agentMaxClimb;
  cfg.walkFlag = NavRuntime::kWalkFlag;

  const std::vector<float>& verts = geometry.Vertices();
  for (int axis = 0; axis < 3; ++axis) cfg.bmin[axis] = cfg.bmax[axis] = verts[static_cast<std::size_t>(axis)];
  // A tie takes the later vertex, as Recast's bounds do (it shows in the tile's bytes for -0).
  for (std::size_t i = 3; i < verts.size(); ++i) {
    if (!(cfg.bmin[i % 3] < verts[i])) cfg.bmin[i % 3] = verts[i];
    if (!(cfg.bmax[i % 3] > verts[i])) cfg.bmax[i % 3] = verts[i];
  }
  // Headroom above the highest surface, so clearance over it is seen as open.
  cfg.bmax[1] += s.agentHeight;
  // Cells cover the bounds to the nearest whole cell, as Recast sizes its grid.
  cfg.width = static_cast<int>((cfg.bmax[0] - cfg.bmin[0]) / cfg.cellSize + 0.5f);
  cfg.depth = static_cast<int>((cfg.bmax[2] - cfg.bmin[2]) / cfg.cellSize + 0.5f);
  return cfg;
}

namespace {

// Hands the packed `tile` to `runtime`'s searches.
NavMeshBuildResult Load(NavMeshBuildResult result, std::span<const unsigned char> tile, const NavGeometry& geometry,
                        const NavMeshBuildSettings& s, NavRuntime& runtime,
                        std::chrono::steady_clock::time_point started) {
  NavGroundHeights ground;
  ground.Build(geometry, std::cos(s.agentMaxSlope / 180.f * std::numbers::pi_v<float>));
  std::string error;
  if (!runtime.Reset(tile, s, std::move(ground), error)) return Fail(result, error);

  result.ok = true;
  result.buildMilliseconds =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  return result;
}

}  // namespace

std::string NavMeshBuilder::CheckSettings(const NavMeshBuildSettings& s) {
  if (!(s.cellSize > 0.f)) return "cellSize must be above 0";
  if (!(s.cellHeight > 0.f)) return "cellHeight must be above 0";
  if (!(s.agentRadius >= 0.f)) return "agentRadius must not be negative";
  if (!(s.agentHeight > 0.f)) return "agentHeight must be above 0";
  if (!(s.agentMaxClimb >= 0.f)) return "agentMaxClimb must not be negative";
  if (!(s.agentMaxSlope >= 0.f && s.agentMaxSlope <= 90.f)) return "agentMaxSlope must be within 0..90 degrees";
  if (s.agentHeight / s.cellHeight > 255.f) return "agentHeight is over 255 cell heights: raise cellHeight";
  if (s.agentMaxClimb / s.cellHeight > 255.f) return "agentMaxClimb is over 255 cell heights: raise cellHeight";
  if (s.regionMinSize < 0 || s.regionMergeSize < 0) return "region sizes must not be negative";
  if (!(s.edgeMaxLength >= 0.f) || !(s.edgeMaxError >= 0.f)) return "edge limits must not be negative";
  if (!(s.detailSampleDistance >= 0.f) || !(s.detailSampleMaxError >= 0.f))
    return "detail sampling values must not be negative";
  if (!(s.queryExtents.x > 0.f && s.queryExtents.y > 0.f && s.queryExtents.z > 0.f))
    return "queryExtents must be above 0 on every axis";
  if (s.maxSearchNodes < 16 || s.maxSearchNodes > 65535) return "maxSearchNodes must be within 16..65535";
  return {};
}

NavMeshBuildResult NavMeshBuilder::Build(const NavGeometry& geometry, const NavMeshBuildSettings& s,
                                         NavRuntime& runtime) {
  const auto started = std::chrono::steady_clock::now();
  NavMeshBuildResult result;
  if (const std::string bad = CheckSettings(s); !bad.empty()) return Fail(result, "bad settings: " + bad);
  if (geometry.Empty()) return Fail(result, "no input geometry: add ground before building");
  if (const CachedBuild* cached = FindCached(geometry, s)) {
    result.polygonCount = cached->polygonCount;
    result.gridWidth = cached->gridWidth;
    result.gridDepth = cached->gridDepth;
    result.reused = true;
    return Load(result, cached->data, geometry, s, runtime, started);
  }

  const NavTileConfig cfg = MakeTileConfig(geometry, s);
  result.gridWidth = cfg.width;
  result.gridDepth = cfg.depth;
  if (static_cast<long long>(cfg.width) * cfg.depth > kMaxGridCells)
    return Fail(result, "the geometry spans " + std::to_string(cfg.width) + " x " + std::to_string(cfg.depth) +
                            " cells: raise cellSize or build a smaller area");
  if ((cfg.bmax[1] - cfg.bmin[1]) / cfg.cellHeight > 8000.f)
    return Fail(result, "the geometry is too tall for cellHeight: raise cellHeight");

  const std::vector<unsigned char> areas = TriangleAreas(geometry, s.agentMaxSlope);
  const std::vector<float>& verts = geometry.Vertices();
  NavTileOutput packed;
  if (!PackNavTile(cfg, {verts, geometry.Indices(), areas}, packed)) return Fail(result, packed.failedStep, packed.reason);
  result.polygonCount = packed.polygonCount;
  if (Cache().size() == kCachedBuilds) Cache().pop_front();
  Cache().push_back({s, geometry, std::move(packed.tile), result.polygonCount, result.gridWidth, result.gridDepth});
  return Load(result, Cache().back().data, geometry, s, runtime, started);
}

}  // namespace platform
