/*
 * Answers how high the ground is at a point by meeting a vertical line with triangles copied from
 * the input geometry. Build filters the triangles, then lists their indices in a flat grid of
 * square cells over X and Z; HeightAt reads one cell and tests the triangles listed there. Both
 * must use the same origin and cell size, and answers reflect the geometry as it was at the last
 * Build.
 */
#include "platform/nav/NavGroundHeights.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/nav/NavGeometry.h"

namespace platform {

namespace {

// Height of the triangle's plane at (x, z) if the point lies inside its ground projection.
std::optional<float> PlaneHeight(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, float x, float z) {
  // Twice the signed area of the ground projection: near zero means an upright or collapsed
  // triangle, which has no single height at (x, z). Dividing by it cancels the winding sign.
  const float det = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
  if (std::fabs(det) < 1e-12f) return std::nullopt;
  const float u = ((b.z - c.z) * (x - c.x) + (c.x - b.x) * (z - c.z)) / det;
  const float v = ((c.z - a.z) * (x - c.x) + (a.x - c.x) * (z - c.z)) / det;
  const float w = 1.f - u - v;
  constexpr float kEdge = -1e-4f;  // points on a shared edge belong to both triangles
  if (u < kEdge || v < kEdge || w < kEdge) return std::nullopt;
  return u * a.y + v * b.y + w * c.y;
}

}  // namespace

void NavGroundHeights::Clear() {
  triangles.clear();
  buckets.clear();
  columns = rows = 0;
}

void NavGroundHeights::Build(const NavGeometry& geometry, float minUp) {
  Clear();
  const auto& v = geometry.Vertices();
  const auto& idx = geometry.Indices();
  const auto at = [&](int i) {
    const auto k = static_cast<std::size_t>(i) * 3;
    return glm::vec3(v[k], v[k + 1], v[k + 2]);
  };
  for (int t = 0; t < geometry.TriangleCount(); ++t) {
    if (!geometry.Walkable()[static_cast<std::size_t>(t)]) continue;
    const auto k = static_cast<std::size_t>(t) * 3;
    const Triangle tri{at(idx[k]), at(idx[k + 1]), at(idx[k + 2])};
    const glm::vec3 n = glm::cross(tri.b - tri.a, tri.c - tri.a);
    const float len = glm::length(n);
    // The length test comes first, so a triangle without area is dropped before the division.
    if (len > 0.f && n.y / len > minUp) triangles.push_back(tri);
  }
  if (triangles.empty()) return;

  float maxX = triangles[0].a.x, maxZ = triangles[0].a.z;
  minX = maxX;
  minZ = maxZ;
  for (const Triangle& t : triangles)
    for (const glm::vec3& p : {t.a, t.b, t.c}) {
      minX = std::min(minX, p.x);
      minZ = std::min(minZ, p.z);
      maxX = std::max(maxX, p.x);
      maxZ = std::max(maxZ, p.z);
    }
  // The extra cell keeps the far edge inside the grid: a span of 4 units gives 4 / 2 + 1 = 3
  // columns, and a vertex at maxX falls in column 2.
  columns = static_cast<int>((maxX - minX) / kCell) + 1;
  rows = static_cast<int>((maxZ - minZ) / kCell) + 1;
  buckets.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), {});
  const auto cellOf = [](float value, float origin, int count) {
    return std::clamp(static_cast<int>((value - origin) / kCell), 0, count - 1);
  };
  // A triangle goes into every cell its bounding box touches, so a lookup needs one cell. Cells
  // the box covers but the triangle misses are harmless, as PlaneHeight rejects those points.
  for (std::size_t i = 0; i < triangles.size(); ++i) {
    const Triangle& t = triangles[i];
    const int x0 = cellOf(std::min({t.a.x, t.b.x, t.c.x}), minX, columns);
    const int x1 = cellOf(std::max({t.a.x, t.b.x, t.c.x}), minX, columns);
    const int z0 = cellOf(std::min({t.a.z, t.b.z, t.c.z}), minZ, rows);
    const int z1 = cellOf(std::max({t.a.z, t.b.z, t.c.z}), minZ, rows);
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x)
        buckets[static_cast<std::size_t>(z * columns + x)].push_back(static_cast<int>(i));
  }
}

std::optional<float> NavGroundHeights::HeightAt(const glm::vec3& p, float below, float above) const {
  if (buckets.empty()) return std::nullopt;
  // Floor, not a plain cast: a cast would turn -0.5 into column 0 and accept a point outside the
  // grid.
  const int x = static_cast<int>(std::floor((p.x - minX) / kCell));
  const int z = static_cast<int>(std::floor((p.z - minZ) / kCell));
  if (x < 0 || z < 0 || x >= columns || z >= rows) return std::nullopt;
  std::optional<float> best;
  for (int i : buckets[static_cast<std::size_t>(z * columns + x)]) {
    const Triangle& t = triangles[static_cast<std::size_t>(i)];
    const std::optional<float> h = PlaneHeight(t.a, t.b, t.c, p.x, p.z);
    if (!h || *h < p.y - below || *h > p.y + above) continue;
    // With stacked floors the nearest height wins: for p.y = 3, a floor at 2.8 beats one at 3.5.
    // On a tie the earlier triangle stays.
    if (!best || std::fabs(*h - p.y) < std::fabs(*best - p.y)) best = h;
  }
  return best;
}

}  // namespace platform
