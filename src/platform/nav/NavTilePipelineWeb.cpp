// The voxel pipeline in the browser, on the Recast the page loads (NavWeb.h): the same calls
// in the same order as NavTilePipeline.cpp, on numbers worked out in C++ (floats cross exactly).
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <iterator>
#include <string>

#include "platform/nav/NavTilePipeline.h"

namespace platform {

// Runs the pipeline and keeps the packed tile on the JS side (globalThis.gumbrawlNavPacked)
// for gumbrawl_nav_take_tile. Returns the tile's size, or -(step + 1) for the step that failed
// (-1: the library is not loaded); the library's last error goes to globalThis.gumbrawlNavError.
EM_JS(int, gumbrawl_nav_pack, (const float* f, const int* n, const float* vp, int nverts, const int* tp, int ntris,
                               const unsigned char* ap, int* polys), {
  const R = globalThis.gumbrawlRecast;
  if (!R) return -1;
  const F = (i) => HEAPF32[(f >> 2) + i];
  const N = (i) => HEAP32[(n >> 2) + i];
  const bmin = [F(0), F(1), F(2)], bmax = [F(3), F(4), F(5)], cs = F(6), ch = F(7);
  const width = N(0), depth = N(1), walkableHeight = N(2), walkableClimb = N(3), walkableRadius = N(4);

  globalThis.gumbrawlNavError = "";
  const impl = new R.RecastBuildContextJsImpl();
  impl.resetLog = () => {};
  impl.resetTimers = () => {};
  impl.startTimer = () => {};
  impl.stopTimer = () => {};
  impl.getAccumulatedTime = () => 0;
  impl.log = (category, msg, len) => {
    if (category !== 3) return;  // RC_LOG_ERROR
    let text = "";
    for (let i = 0; i < len; ++i) text += String.fromCharCode(R.HEAPU8[msg + i]);
    globalThis.gumbrawlNavError = text;
  };
  const made = [];
  const finish = (result) => {
    /* No destructuring: the emscripten minifier here mangles it. */
    for (let i = made.length - 1; i >= 0; --i) made[i].free(made[i].obj);
    return result;
  };
  const keep = (obj, free) => {
    made.push({free, obj});
    return obj;
  };
  keep(impl, (o) => R.destroy(o));
  const ctx = keep(new R.RecastBuildContext(impl), (o) => R.destroy(o));
  const rc = keep(new R.Recast(), (o) => R.destroy(o));

  const verts = keep(new R.FloatArray(), (a) => a.free());
  verts.copy(HEAPF32.subarray(vp >> 2, (vp >> 2) + 3 * nverts), 3 * nverts);
  const tris = keep(new R.IntArray(), (a) => a.free());
  tris.copy(HEAP32.subarray(tp >> 2, (tp >> 2) + 3 * ntris), 3 * ntris);
  const areas = keep(new R.UnsignedCharArray(), (a) => a.free());
  areas.copy(HEAPU8.subarray(ap, ap + ntris), ntris);

  let hf = rc.allocHeightfield();
  if (!rc.createHeightfield(ctx, hf, width, depth, bmin, bmax, cs, ch)) return finish(-2);
  const freeHf = () => { if (hf) rc.freeHeightfield(hf); hf = null; };
  keep(null, freeHf);
  if (!rc.rasterizeTriangles(ctx, verts, nverts, tris, areas, ntris, hf, walkableClimb)) return finish(-3);
  rc.filterLowHangingWalkableObstacles(ctx, walkableClimb, hf);
  rc.filterLedgeSpans(ctx, walkableHeight, walkableClimb, hf);
  rc.filterWalkableLowHeightSpans(ctx, walkableHeight, hf);

  const chf = keep(rc.allocCompactHeightfield(), (c) => rc.freeCompactHeightfield(c));
  if (!rc.buildCompactHeightfield(ctx, walkableHeight, walkableClimb, hf, chf)) return finish(-4);
  freeHf();
  if (!rc.erodeWalkableArea(ctx, walkableRadius, chf)) return finish(-5);
  if (!rc.buildDistanceField(ctx, chf)) return finish(-6);
  if (!rc.buildRegions(ctx, chf, 0, N(6), N(7))) return finish(-7);
  const cset = keep(rc.allocContourSet(), (c) => rc.freeContourSet(c));
  // RC_CONTOUR_TESS_WALL_EDGES, the native call's default.
  if (!rc.buildContours(ctx, chf, F(8), N(5), cset, 1)) return finish(-8);
  const pmesh = keep(rc.allocPolyMesh(), (m) => rc.freePolyMesh(m));
  if (!rc.buildPolyMesh(ctx, cset, N(8), pmesh)) return finish(-9);
  const dmesh = keep(rc.allocPolyMeshDetail(), (m) => rc.freePolyMeshDetail(m));
  if (!rc.buildPolyMeshDetail(ctx, pmesh, chf, F(9), F(10), dmesh)) return finish(-10);

  const npolys = pmesh.get_npolys();
  if (npolys === 0) return finish(-11);
  if (pmesh.get_nverts() >= 0xffff) return finish(-12);
  for (let i = 0; i < npolys; ++i) pmesh.set_flags(i, pmesh.get_areas(i) === 63 ? N(9) : 0);

  const params = keep(new R.dtNavMeshCreateParams(), (p) => R.destroy(p));
  const builder = keep(new R.DetourNavMeshBuilder(), (b) => R.destroy(b));
  builder.setPolyMeshCreateParams(params, pmesh);
  builder.setPolyMeshDetailCreateParams(params, dmesh);
  params.set_offMeshConCount(0);
  params.set_userId(0);
  params.set_tileX(0);
  params.set_tileY(0);
  params.set_tileLayer(0);
  params.set_walkableHeight(F(11));
  params.set_walkableRadius(F(12));
  params.set_walkableClimb(F(13));
  for (let i = 0; i < 3; ++i) {
    // The bounds come from the finished polygon mesh and not from the config, as in the native
    // pipeline. The binding sets one component at a time, hence the loop.
    params.set_bmin(i, pmesh.get_bmin(i));
    params.set_bmax(i, pmesh.get_bmax(i));
  }
  params.set_cs(cs);
  params.set_ch(ch);
  params.set_buildBvTree(true);
  const packed = builder.createNavMeshData(params);
  if (!packed.get_success()) return finish(-13);
  const data = packed.get_navMeshData();
  const bytes = new Uint8Array(data.size);
  for (let i = 0; i < data.size; ++i) bytes[i] = data.get(i);
  data.free();
  globalThis.gumbrawlNavPacked = bytes;
  HEAP32[polys >> 2] = npolys;
  return finish(bytes.length);
});

// Copies the bytes kept by the last successful gumbrawl_nav_pack into `out`, which must already
// have room for the size that call returned. The JS copy is then let go so it can be collected, so
// each successful pack allows one take.
EM_JS(void, gumbrawl_nav_take_tile, (unsigned char* out), {
  HEAPU8.set(globalThis.gumbrawlNavPacked, out);
  globalThis.gumbrawlNavPacked = null;
});

// Recast's messages are ASCII.
EM_JS(int, gumbrawl_nav_error_length, (), { return (globalThis.gumbrawlNavError || "").length; });
// Writes exactly as many bytes as gumbrawl_nav_error_length reports and adds no terminator, so the
// caller sizes the buffer from that call first. The mask keeps each character to one byte, which
// makes the two counts agree.
EM_JS(void, gumbrawl_nav_error, (char* out), {
  const text = globalThis.gumbrawlNavError || "";
  for (let i = 0; i < text.length; ++i) HEAPU8[out + i] = text.charCodeAt(i) & 0x7f;
});

// Flattens the config into two arrays, lets the JS side run all the steps in one call, then
// fetches the result in a second call, because the tile's size is not known until it is packed. On
// failure the tile and polygon count in `out` are left as they were.
bool PackNavTile(const NavTileConfig& cfg, const NavTileInput& input, NavTileOutput& out) {
  // The position in this table is the step number: entry i belongs to the result -(i + 1). A
  // result of -1 picks the first entry and -13 the last. A step added to or removed from
  // gumbrawl_nav_pack must shift this table and the return codes together. The wording matches the
  // native pipeline, so callers see the same messages on either build.
  static const char* const kSteps[] = {
      "the navigation library is not loaded (the page must load it before the game starts)",
      "could not allocate the voxel grid",
      "voxelising the triangles failed",
      "building the walkable surface failed",
      "shrinking the ground by the agent radius failed",
      "building the distance field failed",
      "partitioning the ground into regions failed",
      "tracing region outlines failed",
      "building polygons failed",
      "building the height detail failed",
      "no walkable ground: nothing is flat, wide and open enough",
      "too many vertices for one mesh: raise cellSize",
      "packing the mesh data failed",
  };
  // The JS side reads these by position through F(i), so the order is a contract: 0 to 5 are the
  // bounds, 6 and 7 the cell sizes, 8 the simplification error, 9 and 10 the detail sampling, and
  // 11 to 13 the agent's measures. Inserting a value in the middle would silently shift all those
  // after it.
  const float f[] = {cfg.bmin[0], cfg.bmin[1], cfg.bmin[2], cfg.bmax[0], cfg.bmax[1], cfg.bmax[2],
                     cfg.cellSize, cfg.cellHeight, cfg.maxSimplificationError, cfg.detailSampleDistance,
                     cfg.detailSampleMaxError, cfg.agentHeight, cfg.agentRadius, cfg.agentMaxClimb};
  // Read by position through N(i) in the same way, from N(0) for the width to N(9) for the walk
  // flag. The flag is an unsigned short in the config and is widened here, so that every entry can
  // be read as a 32-bit integer.
  const int n[] = {cfg.width,         cfg.depth,         cfg.walkableHeight,  cfg.walkableClimb, cfg.walkableRadius,
                   cfg.maxEdgeLength, cfg.minRegionArea, cfg.mergeRegionArea, cfg.maxVertsPerPoly, cfg.walkFlag};
  // Filled through its address only when packing succeeds; it is copied to `out` after the failure
  // check.
  int polys = 0;
  // Arrays cross as addresses in the game's memory and are copied into the library's own arrays,
  // since the library is a separate module with its own heap. The counts are vertices and
  // triangles, not array lengths: 36 indices are passed as 12 triangles.
  const int size = gumbrawl_nav_pack(f, n, input.vertices.data(), static_cast<int>(input.vertices.size() / 3),
                                     input.indices.data(), static_cast<int>(input.indices.size() / 3),
                                     input.areas.data(), &polys);
  if (size < 0) {
    // Turns the code back into a table position: -7 gives step 6, the partitioning into regions.
    const int step = -size - 1;
    // A code beyond the table gets a general message instead of reading past its end.
    out.failedStep = step < static_cast<int>(std::size(kSteps)) ? kSteps[step] : "the navigation library failed";
    // The string is first filled with spaces to the message's length, because the JS side writes
    // straight into its storage and cannot grow it. With no message the length is 0 and nothing is
    // written.
    out.reason.assign(static_cast<std::size_t>(gumbrawl_nav_error_length()), ' ');
    gumbrawl_nav_error(out.reason.data());
    return false;
  }
  // The vector must have its full size before the take call, which writes `size` bytes from its
  // start.
  out.tile.resize(static_cast<std::size_t>(size));
  gumbrawl_nav_take_tile(out.tile.data());
  out.polygonCount = polys;
  return true;
}

}  // namespace platform
#endif
