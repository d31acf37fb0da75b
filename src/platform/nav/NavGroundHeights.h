#pragma once
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

namespace platform {

class NavGeometry;

/// Exact ground heights under points of the mesh, from the walkable input triangles. The
/// voxel mesh is coarse vertically (its heights sit up to two cell heights above the real
/// ground), so agents take their height from here to stand on the floor, not above it.
class NavGroundHeights {
 public:
  /// Indexes the triangles of `geometry` that are walkable and face up more than `minUp`
  /// (the cosine of the steepest walkable slope).
  void Build(const NavGeometry& geometry, float minUp);
  /// Forgets every triangle; HeightAt answers nothing until the next Build.
  void Clear();

  /// Height of the ground triangle under (x, z) nearest `meshY` within [meshY - below, meshY +
  /// above]; nothing if no such triangle lies under the point.
  std::optional<float> HeightAt(const glm::vec3& meshPoint, float below, float above) const;

 private:
  struct Triangle {
    glm::vec3 a, b, c;
  };
  static constexpr float kCell = 2.f;  // world units per bucket side

  std::vector<Triangle> triangles;
  std::vector<std::vector<int>> buckets;  // triangle indices by grid cell, row-major in x
  float minX = 0.f, minZ = 0.f;
  int columns = 0, rows = 0;
};

}  // namespace platform
