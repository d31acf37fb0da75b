#include "platform/nav/NavMeshBuilder.h"

#include <Recast.h>
#include <DetourNavMeshBuilder.h>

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

namespace platform {

namespace {

// Recast reports its own failures through the context; keep the last one for the result.
class BuildContext : public rcContext {
 public:
  BuildContext() : rcContext(true) { enableTimer(false); }
  std::string lastError;

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category == RC_LOG_ERROR) lastError.assign(msg, static_cast<std::size_t>(len));
  }
};

template <class T, void (*Free)(T*)>
struct RcDeleter {
  void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, RcDeleter<rcHeightfield, rcFreeHeightField>>;
using CompactHeightfield =
    std::unique_ptr<rcCompactHeightfield, RcDeleter<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourSet = std::unique_ptr<rcContourSet, RcDeleter<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, RcDeleter<rcPolyMesh, rcFreePolyMesh>>;
using PolyMeshDetail = std::unique_ptr<rcPolyMeshDetail, RcDeleter<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// A 30 m arena at the default 0.2 m is 150 x 150 cells; this is room for a few square km.
constexpr int kMaxGridCells = 4096 * 4096;

NavMeshBuildResult Fail(NavMeshBuildResult result, const std::string& step, const BuildContext& ctx) {
  result.ok = false;
  result.error = "NavMesh build: " + step;
  if (!ctx.lastError.empty()) result.error += " (" + ctx.lastError + ")";
  return result;
}

std::vector<unsigned char> TriangleAreas(const NavGeometry& geometry, float maxSlopeDegrees) {
  const float minUp = std::cos(maxSlopeDegrees / 180.f * std::numbers::pi_v<float>);
  const auto& v = geometry.Vertices();
  const auto& idx = geometry.Indices();
  std::vector<unsigned char> areas(static_cast<std::size_t>(geometry.TriangleCount()), RC_NULL_AREA);
  for (std::size_t t = 0; t < areas.size(); ++t) {
    if (!geometry.Walkable()[t]) continue;
    const float* a = &v[3 * static_cast<std::size_t>(idx[3 * t])];
    const float* b = &v[3 * static_cast<std::size_t>(idx[3 * t + 1])];
    const float* c = &v[3 * static_cast<std::size_t>(idx[3 * t + 2])];
    float e0[3], e1[3], n[3];
    rcVsub(e0, b, a);
    rcVsub(e1, c, a);
    rcVcross(n, e0, e1);
    const float len = std::sqrt(rcVdot(n, n));
    if (len > 0.f && n[1] / len > minUp) areas[t] = RC_WALKABLE_AREA;
  }
  return areas;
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
  const auto finish = [&](NavMeshBuildResult result) {
    result.buildMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    return result;
  };
  // The digest covers every setting, so a known mesh's settings passed Pack's checks.
  const std::uint64_t digest = NavMeshData::Digest(geometry, s);
  if (const NavPackedMesh* known = NavMeshData::Find(digest)) {
    NavMeshBuildResult result = NavMeshData::Load(*known, geometry, s, runtime);
    if (result) {
      result.reused = true;
      return finish(result);
    }
    // Bytes Detour cannot take (a mesh baked by another Detour version): build them afresh.
    NavMeshData::Forget(digest);
  }
  NavPackedMesh packed;
  NavMeshBuildResult result = Pack(geometry, s, packed);
  if (!result) return finish(result);
  packed.inputDigest = digest;
  NavMeshData::Remember(std::move(packed));
  return finish(NavMeshData::Load(*NavMeshData::Find(digest), geometry, s, runtime));
}

NavMeshBuildResult NavMeshBuilder::Pack(const NavGeometry& geometry, const NavMeshBuildSettings& s,
                                        NavPackedMesh& packed) {
  NavMeshBuildResult result;
  BuildContext ctx;
  if (const std::string bad = CheckSettings(s); !bad.empty()) return Fail(result, "bad settings: " + bad, ctx);
  if (geometry.Empty()) return Fail(result, "no input geometry: add ground before building", ctx);

  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / cfg.cs);
  cfg.maxSimplificationError = s.edgeMaxError;
  cfg.minRegionArea = s.regionMinSize * s.regionMinSize;
  cfg.mergeRegionArea = s.regionMergeSize * s.regionMergeSize;
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0.f : cfg.cs * s.detailSampleDistance;
  cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;

  const float* verts = geometry.Vertices().data();
  const int nverts = static_cast<int>(geometry.Vertices().size() / 3);
  const int ntris = geometry.TriangleCount();
  rcCalcBounds(verts, nverts, cfg.bmin, cfg.bmax);
  // Headroom above the highest surface, so clearance over it is seen as open.
  cfg.bmax[1] += s.agentHeight;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  result.gridWidth = cfg.width;
  result.gridDepth = cfg.height;
  if (static_cast<long long>(cfg.width) * cfg.height > kMaxGridCells)
    return Fail(result, "the geometry spans " + std::to_string(cfg.width) + " x " + std::to_string(cfg.height) +
                            " cells: raise cellSize or build a smaller area", ctx);
  if ((cfg.bmax[1] - cfg.bmin[1]) / cfg.ch > 8000.f)
    return Fail(result, "the geometry is too tall for cellHeight: raise cellHeight", ctx);

  Heightfield solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return Fail(result, "could not allocate the voxel grid", ctx);
  const std::vector<unsigned char> areas = TriangleAreas(geometry, s.agentMaxSlope);
  if (!rcRasterizeTriangles(&ctx, verts, nverts, geometry.Indices().data(), areas.data(), ntris, *solid,
                            cfg.walkableClimb))
    return Fail(result, "voxelising the triangles failed", ctx);

  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  CompactHeightfield chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
    return Fail(result, "building the walkable surface failed", ctx);
  solid.reset();
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf))
    return Fail(result, "shrinking the ground by the agent radius failed", ctx);
  // Watershed regions give the cleanest polygons for open arenas; the grids here are small.
  if (!rcBuildDistanceField(&ctx, *chf)) return Fail(result, "building the distance field failed", ctx);
  if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
    return Fail(result, "partitioning the ground into regions failed", ctx);

  ContourSet cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
    return Fail(result, "tracing region outlines failed", ctx);
  PolyMesh pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh))
    return Fail(result, "building polygons failed", ctx);
  PolyMeshDetail dmesh(rcAllocPolyMeshDetail());
  if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
    return Fail(result, "building the height detail failed", ctx);
  chf.reset();
  cset.reset();

  if (pmesh->npolys == 0) return Fail(result, "no walkable ground: nothing is flat, wide and open enough", ctx);
  if (pmesh->nverts >= 0xffff) return Fail(result, "too many vertices for one mesh: raise cellSize", ctx);
  // The default query filter rejects polygons without flags, so every walkable one gets one.
  for (int i = 0; i < pmesh->npolys; ++i)
    pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? NavRuntime::kWalkFlag : 0;

  dtNavMeshCreateParams params{};
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = pmesh->flags;
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  params.detailMeshes = dmesh->meshes;
  params.detailVerts = dmesh->verts;
  params.detailVertsCount = dmesh->nverts;
  params.detailTris = dmesh->tris;
  params.detailTriCount = dmesh->ntris;
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentMaxClimb;
  rcVcopy(params.bmin, pmesh->bmin);
  rcVcopy(params.bmax, pmesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;

  unsigned char* data = nullptr;
  int dataSize = 0;
  if (!dtCreateNavMeshData(&params, &data, &dataSize)) return Fail(result, "packing the mesh data failed", ctx);
  packed.inputDigest = NavMeshData::Digest(geometry, s);
  packed.polygonCount = result.polygonCount = pmesh->npolys;
  packed.gridWidth = result.gridWidth;
  packed.gridDepth = result.gridDepth;
  packed.tile.assign(data, data + dataSize);
  dtFree(data);
  result.ok = true;
  return result;
}

}  // namespace platform
