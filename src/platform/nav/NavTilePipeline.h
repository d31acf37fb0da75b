#pragma once
// Internal to platform/nav: include only from .cpp files of this folder.
#include <span>
#include <string>
#include <vector>

namespace platform {

class NavGeometry;
struct NavMeshBuildSettings;

/// Every number the voxel pipeline runs on, worked out in C++ from NavMeshBuildSettings (the
/// browser's pipeline gets them as they are: the same floats and whole numbers, never
/// recomputed in JS doubles).
struct NavTileConfig {
  int width = 0, depth = 0;  // grid cells along x and z
  float bmin[3] = {0.f, 0.f, 0.f};
  float bmax[3] = {0.f, 0.f, 0.f};
  float cellSize = 0.f, cellHeight = 0.f;
  int walkableHeight = 0, walkableClimb = 0, walkableRadius = 0;  // in cells
  int maxEdgeLength = 0;                                          // in cells
  float maxSimplificationError = 0.f;
  int minRegionArea = 0, mergeRegionArea = 0;
  int maxVertsPerPoly = 6;
  float detailSampleDistance = 0.f, detailSampleMaxError = 0.f;  // world units
  // What the tile records of the agents it was made for, world units.
  float agentHeight = 0.f, agentRadius = 0.f, agentMaxClimb = 0.f;
  unsigned short walkFlag = 1;
};

/// The triangles the pipeline voxelises: x, y, z per vertex, index triples, and per triangle
/// its area (TriangleAreas).
struct NavTileInput {
  std::span<const float> vertices;
  std::span<const int> indices;
  std::span<const unsigned char> areas;
};

/// What the pipeline made: the packed Detour tile and its polygon count, or the step that
/// failed and the library's last error.
struct NavTileOutput {
  std::vector<unsigned char> tile;
  int polygonCount = 0;
  std::string failedStep;
  std::string reason;
};

/// The pipeline's numbers for `geometry` (not empty) built with `settings`.
NavTileConfig MakeTileConfig(const NavGeometry& geometry, const NavMeshBuildSettings& settings);
/// Per triangle of `geometry`: walkable ground (63, Recast's walkable area) if it is marked
/// walkable and no steeper than `maxSlopeDegrees`, else 0.
std::vector<unsigned char> TriangleAreas(const NavGeometry& geometry, float maxSlopeDegrees);

/// Voxelises `input` and packs the mesh into one tile: natively with the Recast library linked
/// in, in the browser with the Recast the page loads (NavWeb.h). Same config, same bytes.
bool PackNavTile(const NavTileConfig& config, const NavTileInput& input, NavTileOutput& out);

}  // namespace platform
