#pragma once
#include "platform/nav/NavMeshBuildResult.h"
#include "platform/nav/NavMeshBuildSettings.h"

namespace platform {

class NavGeometry;
class NavRuntime;

/// The voxel pipeline from input triangles to a one-tile Detour mesh (internal to NavMesh).
class NavMeshBuilder {
 public:
  /// Builds from `geometry`; on success `runtime` takes the new mesh, on failure it is left
  /// as it was and the result names the step that failed.
  static NavMeshBuildResult Build(const NavGeometry& geometry, const NavMeshBuildSettings& settings,
                                  NavRuntime& runtime);

  /// Describes the first setting out of its range, or returns empty if all are usable.
  static std::string CheckSettings(const NavMeshBuildSettings& settings);
};

}  // namespace platform
