#pragma once
#include <glm/vec3.hpp>

namespace platform {

/// How a NavMesh is built from its input geometry. Lengths in world units, angles in degrees.
/// One agent size per mesh: walkable ground is shrunk by `agentRadius` away from walls.
struct NavMeshBuildSettings {
  /// Radius of the agents the mesh is made for; ground closer than this to a wall is cut away.
  float agentRadius = 0.5f;
  /// Clearance an agent needs above the ground.
  float agentHeight = 2.f;
  /// Tallest step an agent walks up (and the gap between surfaces it treats as one).
  float agentMaxClimb = 0.4f;
  /// Steepest slope that still counts as ground, in degrees (0..90).
  float agentMaxSlope = 45.f;
  /// Horizontal size of one voxel; smaller follows walls closer and builds slower.
  float cellSize = 0.2f;
  /// Vertical size of one voxel; the mesh's heights are off by at most this much.
  float cellHeight = 0.1f;
  /// Islands smaller than this many cells squared are dropped (stray bits on props).
  int regionMinSize = 8;
  /// Regions smaller than this many cells squared are merged into neighbours.
  int regionMergeSize = 20;
  /// Longest polygon edge along a wall; 0 leaves edges as long as they come.
  float edgeMaxLength = 12.f;
  /// How far a simplified wall outline may stray from the voxels, in cells.
  float edgeMaxError = 1.3f;
  /// Distance between height samples of the detail mesh, in cells; below 0.9 no samples.
  float detailSampleDistance = 6.f;
  /// How far the detail mesh may stray from the voxel heights, in cell heights.
  float detailSampleMaxError = 1.f;
  /// Half size of the box searched around a point to find the mesh under or near it.
  glm::vec3 queryExtents{2.f, 4.f, 2.f};
  /// Search nodes of one path query; longer paths than this allows come back partial.
  int maxSearchNodes = 2048;
};

}  // namespace platform
