#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/nav/NavMeshBuildResult.h"
#include "platform/nav/NavMeshBuildSettings.h"

namespace platform {

class NavGeometry;
class NavRuntime;

/// One built mesh as Detour packed it (before Detour linked it), named by the digest of the
/// input it was built from: the same digest means the same geometry and settings, so the same
/// bytes the voxel pipeline would make.
struct NavPackedMesh {
  std::uint64_t inputDigest = 0;
  int polygonCount = 0;
  int gridWidth = 0;
  int gridDepth = 0;
  std::vector<unsigned char> tile;
};

/// Packed meshes: their file form, the ones known in this process, and loading one into a
/// runtime. Detour only, no voxel pipeline, so a build without Recast can load meshes baked
/// ahead. Main thread.
class NavMeshData {
 public:
  /// Digest of everything a build reads: each vertex, index and walkable flag, and every
  /// setting, bit for bit.
  static std::uint64_t Digest(const NavGeometry& geometry, const NavMeshBuildSettings& settings);

  /// The file form of `mesh` (little-endian header, then the tile bytes).
  static std::vector<unsigned char> Write(const NavPackedMesh& mesh);
  /// Reads what Write made; nothing, with `error` saying what is wrong, for anything else.
  static std::optional<NavPackedMesh> Read(std::span<const unsigned char> bytes, std::string& error);

  /// Makes `mesh` known to every later build in the process whose input has its digest; kept
  /// for the life of the process (meshes baked ahead).
  static void Offer(NavPackedMesh mesh);
  /// Keeps a mesh the process built, among the last few (a scene built again reuses it).
  static void Remember(NavPackedMesh mesh);
  /// The known mesh for this input digest, if any.
  static const NavPackedMesh* Find(std::uint64_t inputDigest);
  /// Drops a known mesh that failed to load, so the next build makes it afresh.
  static void Forget(std::uint64_t inputDigest);

  /// Hands a copy of `mesh`'s tile to a new Detour mesh and query in `runtime`, with the
  /// ground heights of `geometry`; the result carries the mesh's sizes. On failure `runtime`
  /// is left as it was and the result's error names the step.
  static NavMeshBuildResult Load(const NavPackedMesh& mesh, const NavGeometry& geometry,
                                 const NavMeshBuildSettings& settings, NavRuntime& runtime);
};

}  // namespace platform
