#pragma once
#include <span>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace platform {

/// The triangles a navigation mesh is built from, each either ground (walkable where its
/// slope allows) or an obstacle (never walkable, blocks whatever it covers).
class NavGeometry {
 public:
  /// A box of `size` (full lengths, world units) centred on `center`; every face is ground
  /// where its slope allows, so its top is walkable.
  void AddBox(const glm::vec3& center, const glm::vec3& size, const glm::quat& rotation, bool walkable);
  /// Triangles by index triples into `vertices` (world units). A triangle counts as ground
  /// only if cross(b - a, c - a) points up. Out-of-range indices drop the triangle; returns
  /// how many triangles were added.
  int AddTriangles(std::span<const glm::vec3> vertices, std::span<const int> indices, bool walkable);
  /// Drops every triangle.
  void Clear();

  /// True while there are no triangles.
  bool Empty() const { return indices.empty(); }
  /// Triangles added so far, ground and obstacles.
  int TriangleCount() const { return static_cast<int>(indices.size() / 3); }

  /// Flat xyz coordinates and index triples, as the voxeliser reads them.
  const std::vector<float>& Vertices() const { return vertices; }
  const std::vector<int>& Indices() const { return indices; }
  /// One flag a triangle: true for ground, false for an obstacle.
  const std::vector<bool>& Walkable() const { return walkable; }

 private:
  int AddVertex(const glm::vec3& v);

  std::vector<float> vertices;
  std::vector<int> indices;
  std::vector<bool> walkable;
};

}  // namespace platform
