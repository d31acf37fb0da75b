/*
 * Collects boxes and triangle meshes into flat arrays for building a navigation mesh. Both add
 * methods append vertices through AddVertex, then index triples and one walkable flag per triple,
 * so indices and walkable must grow together.
 */
#include "platform/nav/NavGeometry.h"

#include <array>

#include <glm/geometric.hpp>

namespace platform {

// Equal points are not merged; the returned index counts vertices, not floats.
int NavGeometry::AddVertex(const glm::vec3& v) {
  vertices.insert(vertices.end(), {v.x, v.y, v.z});
  return static_cast<int>(vertices.size() / 3 - 1);
}

void NavGeometry::AddBox(const glm::vec3& center, const glm::vec3& size, const glm::quat& rotation,
                         bool isWalkable) {
  const glm::vec3 h = size * 0.5f;
  std::array<int, 8> v{};
  for (int i = 0; i < 8; ++i) {
    // Bits 0, 1 and 2 of i choose the +x, +y and +z side, so corner 5 is (+x, -y, +z).
    const glm::vec3 local{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
    v[static_cast<std::size_t>(i)] = AddVertex(center + rotation * local);
  }
  // Corners of each face as bit patterns of the vertex index above.
  static constexpr int kFaces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                       {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
  for (const auto& f : kFaces) {
    glm::vec3 faceCenter{0.f};
    for (int k : f) faceCenter += glm::vec3(vertices[3 * v[k]], vertices[3 * v[k] + 1], vertices[3 * v[k] + 2]);
    faceCenter *= 0.25f;
    // The corners run around the face, so a fan from the first splits it: 0, 1, 3, 2 gives (0, 1,
    // 3) and (0, 3, 2).
    for (int t = 0; t < 2; ++t) {
      std::array<int, 3> tri{v[f[0]], v[f[1 + t]], v[f[2 + t]]};
      const auto at = [&](int idx) {
        return glm::vec3(vertices[3 * idx], vertices[3 * idx + 1], vertices[3 * idx + 2]);
      };
      // Outward winding, so the voxeliser's slope test sees the top face facing up whatever
      // the rotation.
      const glm::vec3 n = glm::cross(at(tri[1]) - at(tri[0]), at(tri[2]) - at(tri[0]));
      if (glm::dot(n, faceCenter - center) < 0.f) std::swap(tri[1], tri[2]);
      indices.insert(indices.end(), tri.begin(), tri.end());
      walkable.push_back(isWalkable);
    }
  }
}

int NavGeometry::AddTriangles(std::span<const glm::vec3> verts, std::span<const int> idx, bool isWalkable) {
  // Taken before the new vertices go in: with 8 already stored, the caller's triple (0, 1, 2) is
  // saved as (8, 9, 10).
  const int base = static_cast<int>(vertices.size() / 3);
  for (const glm::vec3& p : verts) AddVertex(p);
  const int count = static_cast<int>(verts.size());
  int added = 0;
  // One or two leftover indices at the end are ignored.
  for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
    const int a = idx[i], b = idx[i + 1], c = idx[i + 2];
    // Checked before base is added, or -1 could pick a vertex of an earlier shape.
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
    indices.insert(indices.end(), {base + a, base + b, base + c});
    walkable.push_back(isWalkable);
    ++added;
  }
  return added;
}

void NavGeometry::Clear() {
  vertices.clear();
  indices.clear();
  walkable.clear();
}

}  // namespace platform
