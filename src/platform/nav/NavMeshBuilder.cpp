/*
 * Turns input triangles and settings into a navigation mesh loaded in a NavRuntime. Build hashes
 * the input first and loads an already packed mesh when the store has one. Otherwise Pack checks
 * the settings, derives a grid configuration, marks the walkable triangles and hands them to
 * PackNavTile, and the packed bytes go into the store. Fresh and reused meshes both reach the
 * runtime through NavMeshData::Load.
 */
#include "platform/nav/NavMeshBuilder.h"

#include <chrono>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavMeshData.h"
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

// Takes the result by value, so fields filled in before the failure, such as the grid size, still
// reach the caller. With a reason the text reads "NavMesh build: step (reason)"; without one the
// brackets are left out.
NavMeshBuildResult Fail(NavMeshBuildResult result, const std::string& step, const std::string& reason = {}) {
  result.ok = false;
  result.error = "NavMesh build: " + step;
  if (!reason.empty()) result.error += " (" + reason + ")";
  return result;
}

}  // namespace

// Gives one area per triangle, from the upward part of its unit normal against the cosine of the
// slope limit. At 45 degrees minUp is about 0.707, so flat ground (1.0) passes and a 60 degree
// slope (0.5) does not.
std::vector<unsigned char> TriangleAreas(const NavGeometry& geometry, float maxSlopeDegrees) {
  const float minUp = std::cos(maxSlopeDegrees / 180.f * std::numbers::pi_v<float>);
  const auto& v = geometry.Vertices();
  const auto& idx = geometry.Indices();
  std::vector<unsigned char> areas(static_cast<std::size_t>(geometry.TriangleCount()), kNullArea);
  for (std::size_t t = 0; t < areas.size(); ++t) {
    // An unwalkable triangle keeps the null area but still goes to the pipeline with the rest of
    // the geometry.
    if (!geometry.Walkable()[t]) continue;
    const float* a = &v[3 * static_cast<std::size_t>(idx[3 * t])];
    const float* b = &v[3 * static_cast<std::size_t>(idx[3 * t + 1])];
    const float* c = &v[3 * static_cast<std::size_t>(idx[3 * t + 2])];
    const float e0[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const float e1[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    // Cross product of two edges, so the winding decides which way is up: (0,0,0), (0,0,1),
    // (1,0,0) gives a normal of +Y. The reverse order points down and fails the test below.
    const float n[3] = {e0[1] * e1[2] - e0[2] * e1[1], e0[2] * e1[0] - e0[0] * e1[2], e0[0] * e1[1] - e0[1] * e1[0]};
    const float len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // A triangle without area has a zero normal; testing the length first keeps it out of the
    // division, and it stays null.
    if (len > 0.f && n[1] / len > minUp) areas[t] = kWalkableArea;
  }
  return areas;
}

// Needs geometry with at least one vertex and cell sizes above 0, both of which Pack checks
// beforehand.
NavTileConfig MakeTileConfig(const NavGeometry& geometry, const NavMeshBuildSettings& s) {
  NavTileConfig cfg;
  cfg.cellSize = s.cellSize;
  cfg.cellHeight = s.cellHeight;
  // Height and radius round up and climb rounds down, so whole cells never grant more than the
  // agent can do. The defaults give 20 cells of height, 4 of climb and 3 of radius (0.5 / 0.2 =
  // 2.5).
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.cellHeight));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.cellHeight));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cellSize));
  cfg.maxEdgeLength = static_cast<int>(s.edgeMaxLength / cfg.cellSize);
  cfg.maxSimplificationError = s.edgeMaxError;
  // The settings give the side of a square and the configuration wants its area: 8 becomes 64
  // cells, 20 becomes 400.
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
  // The first vertex seeds both corners, which is why the loop below starts at element 3; i % 3
  // then picks the axis.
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
  // Depth runs along Z. An extent of 30 at cell size 0.2 gives 150.5 before the cast and 150 cells
  // after it.
  cfg.depth = static_cast<int>((cfg.bmax[2] - cfg.bmin[2]) / cfg.cellSize + 0.5f);
  return cfg;
}

// Reports only the first problem found. The negated comparisons also turn away NaN, which a plain
// "<= 0" test would let through.
std::string NavMeshBuilder::CheckSettings(const NavMeshBuildSettings& s) {
  if (!(s.cellSize > 0.f)) return "cellSize must be above 0";
  if (!(s.cellHeight > 0.f)) return "cellHeight must be above 0";
  if (!(s.agentRadius >= 0.f)) return "agentRadius must not be negative";
  if (!(s.agentHeight > 0.f)) return "agentHeight must be above 0";
  if (!(s.agentMaxClimb >= 0.f)) return "agentMaxClimb must not be negative";
  if (!(s.agentMaxSlope >= 0.f && s.agentMaxSlope <= 90.f)) return "agentMaxSlope must be within 0..90 degrees";
  // Divides by cellHeight, so it has to follow the check that it is above 0. A height of 2 at 0.1
  // is 20 cells; at 0.005 it is 400 and refused.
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
  // Each return goes through here, so failed and reused builds carry their time as well.
  const auto finish = [&](NavMeshBuildResult result) {
    result.buildMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    return result;
  };
  // The digest covers every setting, so a known mesh's settings passed Pack's checks.
  const std::uint64_t digest = NavMeshData::Digest(geometry, s);
  // The pointer leads into the store and is dead once Forget has run, so nothing after that may
  // use it.
  if (const NavPackedMesh* known = NavMeshData::Find(digest)) {
    NavMeshBuildResult result = NavMeshData::Load(*known, geometry, s, runtime);
    if (result) {
      result.reused = true;
      return finish(result);
    }
    // Bytes the searches cannot take (a mesh baked by another Detour version): build afresh.
    NavMeshData::Forget(digest);
  }
  NavPackedMesh packed;
  NavMeshBuildResult result = Pack(geometry, s, packed);
  // The runtime has not been handed the new mesh yet, so a failed Pack leaves it untouched by this
  // step.
  if (!result) return finish(result);
  NavMeshData::Remember(std::move(packed));
  // The mesh was moved into the store and must be looked up again. Find cannot return null here,
  // because Pack stamped the mesh with the digest of the same geometry and settings.
  return finish(NavMeshData::Load(*NavMeshData::Find(digest), geometry, s, runtime));
}

// The order of the checks matters: settings come before the divisions in MakeTileConfig, and the
// empty test before it reads the first vertex.
NavMeshBuildResult NavMeshBuilder::Pack(const NavGeometry& geometry, const NavMeshBuildSettings& s,
                                        NavPackedMesh& packed) {
  NavMeshBuildResult result;
  if (const std::string bad = CheckSettings(s); !bad.empty()) return Fail(result, "bad settings: " + bad);
  if (geometry.Empty()) return Fail(result, "no input geometry: add ground before building");

  const NavTileConfig cfg = MakeTileConfig(geometry, s);
  // Recorded before the size limits are tested, so a refusal also reports the grid it refused.
  result.gridWidth = cfg.width;
  result.gridDepth = cfg.depth;
  // Widened before multiplying: 50000 x 50000 cells is 2.5 billion, more than a 32-bit int holds.
  if (static_cast<long long>(cfg.width) * cfg.depth > kMaxGridCells)
    return Fail(result, "the geometry spans " + std::to_string(cfg.width) + " x " + std::to_string(cfg.depth) +
                            " cells: raise cellSize or build a smaller area");
  // The span includes the headroom of one agent height. At a cellHeight of 0.1 the limit is 800
  // world units.
  if ((cfg.bmax[1] - cfg.bmin[1]) / cfg.cellHeight > 8000.f)
    return Fail(result, "the geometry is too tall for cellHeight: raise cellHeight");

  const std::vector<unsigned char> areas = TriangleAreas(geometry, s.agentMaxSlope);
  const std::vector<float>& verts = geometry.Vertices();
  NavTileOutput out;
  if (!PackNavTile(cfg, {verts, geometry.Indices(), areas}, out)) return Fail(result, out.failedStep, out.reason);
  result.polygonCount = out.polygonCount;
  // Stamped here as well as computed in Build, so a mesh packed on its own can later be found by
  // its input.
  packed.inputDigest = NavMeshData::Digest(geometry, s);
  packed.polygonCount = out.polygonCount;
  packed.gridWidth = cfg.width;
  packed.gridDepth = cfg.depth;
  packed.tile = std::move(out.tile);
  result.ok = true;
  return result;
}

}  // namespace platform
