#pragma once
#include <string>

namespace platform {

/// What a NavMesh build did: success with its size and time, or which step failed and why.
struct NavMeshBuildResult {
  bool ok = false;
  /// Empty on success; otherwise the step that failed and the reason, for the log.
  std::string error;
  /// Polygons in the built mesh (0 when nothing was walkable or the build failed).
  int polygonCount = 0;
  /// Voxel grid of the build, in cells.
  int gridWidth = 0;
  int gridDepth = 0;
  /// True when an earlier build of the very same geometry and settings in this process was
  /// reused: the same packed mesh, byte for byte, without voxelising again.
  bool reused = false;
  /// Wall-clock time of the build, in milliseconds.
  double buildMilliseconds = 0.0;

  explicit operator bool() const { return ok; }
};

}  // namespace platform
