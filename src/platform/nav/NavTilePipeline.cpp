// The voxel pipeline on the Recast library linked in (every build but the browser's).
#ifndef __EMSCRIPTEN__
#include "platform/nav/NavTilePipeline.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <memory>

namespace platform {

namespace {

// Recast reports its own failures through the context; keep the last one for the result.
class BuildContext : public rcContext {
 public:
  // The base constructor turns on both logging and timers. Only the timers are switched off,
  // because logging must stay on for doLog to be called.
  BuildContext() : rcContext(true) { enableTimer(false); }
  std::string lastError;

 protected:
  // Warnings and progress messages are dropped, and a later error overwrites an earlier one. The
  // length is passed along, so the text is copied without looking for a terminator.
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category == RC_LOG_ERROR) lastError.assign(msg, static_cast<std::size_t>(len));
  }
};

// The free function is a template argument, so the deleter holds no state and each Recast type is
// paired with its own free call. Every early return below then releases whatever was built so far.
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

// Returns false so that a failing step can record itself and leave in one statement. The reason
// stays empty if Recast logged no error, as can happen when the result is merely unusable.
bool Fail(NavTileOutput& out, const char* step, const BuildContext& ctx) {
  out.failedStep = step;
  out.reason = ctx.lastError;
  return false;
}

}  // namespace

// Runs the steps in order and stops at the first that fails; the tile and polygon count in `out`
// are written only after the last one succeeds.
bool PackNavTile(const NavTileConfig& cfg, const NavTileInput& input, NavTileOutput& out) {
  BuildContext ctx;
  const float* verts = input.vertices.data();
  // The arrays are flat, so 12 floats are 4 vertices and 12 indices are 4 triangles; `areas` must
  // hold one byte for each of those triangles.
  const int nverts = static_cast<int>(input.vertices.size() / 3);
  const int ntris = static_cast<int>(input.indices.size() / 3);

  // The alloc call yields only an empty object; the create call gives it its size and cell
  // storage.
  Heightfield solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.depth, cfg.bmin, cfg.bmax, cfg.cellSize,
                                     cfg.cellHeight))
    return Fail(out, "could not allocate the voxel grid", ctx);
  if (!rcRasterizeTriangles(&ctx, verts, nverts, input.indices.data(), input.areas.data(), ntris, *solid,
                            cfg.walkableClimb))
    return Fail(out, "voxelising the triangles failed", ctx);

  // The order matters: this filter makes low obstacles walkable again and would undo part of the
  // ledge filter if it ran after it.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  CompactHeightfield chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
    return Fail(out, "building the walkable surface failed", ctx);
  // The compact field carries all that later steps read, so the voxel grid is dropped early to
  // keep peak memory down.
  solid.reset();
  // Shrinking comes before the regions are cut, so the finished polygons cover only places where
  // an agent's centre may stand, and searches can treat the agent as a point.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf))
    return Fail(out, "shrinking the ground by the agent radius failed", ctx);
  // Watershed regions give the cleanest polygons for open arenas; the grids here are small.
  if (!rcBuildDistanceField(&ctx, *chf)) return Fail(out, "building the distance field failed", ctx);
  // Region growing reads the distance field built just above. The border size is 0 because the
  // mesh is one tile with no neighbours to match.
  if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
    return Fail(out, "partitioning the ground into regions failed", ctx);

  ContourSet cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLength, *cset))
    return Fail(out, "tracing region outlines failed", ctx);
  PolyMesh pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh))
    return Fail(out, "building polygons failed", ctx);
  PolyMeshDetail dmesh(rcAllocPolyMeshDetail());
  // Detail heights are sampled from the compact field, which is why it has to outlive the contours
  // and the polygon mesh.
  if (!dmesh ||
      !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDistance, cfg.detailSampleMaxError, *dmesh))
    return Fail(out, "building the height detail failed", ctx);
  chf.reset();
  cset.reset();

  // Recast can succeed and still give no polygons. Checking here names the cause, where the
  // packing step would only report failure.
  if (pmesh->npolys == 0) return Fail(out, "no walkable ground: nothing is flat, wide and open enough", ctx);
  // Indices are 16 bits wide with 0xffff kept as the null index, so 65534 vertices pass and 65535
  // do not.
  if (pmesh->nverts >= 0xffff) return Fail(out, "too many vertices for one mesh: raise cellSize", ctx);
  // The default query filter rejects polygons without flags, so every walkable one gets one.
  for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? cfg.walkFlag : 0;

  // Zeroed fields mean no off-mesh links and tile position 0, 0.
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
  // These three are in world units, unlike the cell counts of the same names in `cfg` that drove
  // the voxel steps.
  params.walkableHeight = cfg.agentHeight;
  params.walkableRadius = cfg.agentRadius;
  params.walkableClimb = cfg.agentMaxClimb;
  rcVcopy(params.bmin, pmesh->bmin);
  rcVcopy(params.bmax, pmesh->bmax);
  params.cs = cfg.cellSize;
  params.ch = cfg.cellHeight;
  params.buildBvTree = true;

  unsigned char* data = nullptr;
  int dataSize = 0;
  if (!dtCreateNavMeshData(&params, &data, &dataSize)) return Fail(out, "packing the mesh data failed", ctx);
  // The bytes are copied out first, since Detour allocated the buffer and it must go back through
  // dtFree, not delete.
  out.tile.assign(data, data + dataSize);
  dtFree(data);
  out.polygonCount = pmesh->npolys;
  return true;
}

}  // namespace platform
#endif
