#pragma once
#include "platform/nav/NavMeshBuildResult.h"
#include "platform/nav/NavMeshBuildSettings.h"

namespace platform {

class NavGeometry;
class NavRuntime;
struct NavPackedMesh;

/// The voxel pipeline from input triangles to a one-tile Detour mesh (internal to NavMesh).
class NavMeshBuilder {
 public:
  /// Builds from `geometry`; on success `runtime` takes the new mesh, on failure it is left
  /// as it was and the result names the step that failed. An input whose packed mesh is known
  /// (NavMeshData: baked ahead, or built earlier in the process) loads those bytes instead.
  static NavMeshBuildResult Build(const NavGeometry& geometry, const NavMeshBuildSettings& settings,
                                  NavRuntime& runtime);

  /// Runs the whole voxel pipeline, whatever is known, and fills `packed` (with its input's
  /// digest): what a mesh baked ahead is made with.
  static NavMeshBuildResult Pack(const NavGeometry& geometry, const NavMeshBuildSettings& settings,
                                 NavPackedMesh& packed);

  /// Describes the first setting out of its range, or returns empty if all are usable.
  static std::string CheckSettings(const NavMeshBuildSettings& settings);
};

}  // namespace platform
