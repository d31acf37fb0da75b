#include "platform/render/MeshBuilder.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "platform/core/Log.h"

namespace platform {

namespace {
// Every builder lays its vertices on a grid whose u runs to the right and v upwards as seen
// from outside. In our left-handed world cross(du, dv) then points inwards, so each quad is
// split into (0, 2, 1) and (0, 3, 2), which face outwards by the mesh's winding rule.
void Quad(std::vector<std::uint32_t>& out, std::uint32_t p0, std::uint32_t p1, std::uint32_t p2,
          std::uint32_t p3, bool first = true, bool second = true) {
  if (first) out.insert(out.end(), {p0, p2, p1});
  if (second) out.insert(out.end(), {p0, p3, p2});
}

bool SizeOk(const std::string& name, const char* what, float value) {
  if (std::isfinite(value) && value > 0.f) return true;
  Log::Write("MeshBuilder '" + name + "': " + what + " " + std::to_string(value) + " is not positive");
  return false;
}

bool CountOk(const std::string& name, const char* what, int value, int least) {
  if (value >= least && value <= MeshBuilder::kMaxSegments) return true;
  Log::Write("MeshBuilder '" + name + "': " + what + " " + std::to_string(value) + " is outside " +
             std::to_string(least) + ".." + std::to_string(MeshBuilder::kMaxSegments));
  return false;
}

// Around +Y with u starting at +Z and running to the right as seen from outside.
glm::vec3 AroundY(float u) {
  const float phi = u * glm::two_pi<float>();
  return {-std::sin(phi), 0.f, std::cos(phi)};
}

// Rows of a lathe: each row is a ring of `segments` + 1 vertices (the seam is doubled so u can
// reach 1). Rows of radius 0 are poles; the triangles that would collapse there are skipped.
struct LatheRow {
  float y;
  float radius;
  glm::vec3 normalAxis;  // normal = horizontal direction × normalAxis.x + up × normalAxis.y
  float v;
};

void Lathe(Mesh::Def& def, const std::vector<LatheRow>& rows, int segments) {
  const auto base = static_cast<std::uint32_t>(def.positions.size());
  const auto columns = static_cast<std::uint32_t>(segments + 1);
  for (const LatheRow& r : rows) {
    for (int i = 0; i <= segments; ++i) {
      const float u = static_cast<float>(i) / segments;
      const glm::vec3 dir = AroundY(u);
      def.positions.push_back(dir * r.radius + glm::vec3(0.f, r.y, 0.f));
      def.normals.push_back(glm::normalize(dir * r.normalAxis.x + glm::vec3(0.f, r.normalAxis.y, 0.f)));
      def.uvs.push_back({u, r.v});
    }
  }
  for (std::size_t j = 0; j + 1 < rows.size(); ++j) {
    const bool bottomPole = rows[j].radius == 0.f;
    const bool topPole = rows[j + 1].radius == 0.f;
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(segments); ++i) {
      const std::uint32_t p0 = base + static_cast<std::uint32_t>(j) * columns + i;
      const std::uint32_t p3 = p0 + columns;
      Quad(def.indices, p0, p0 + 1, p3 + 1, p3, !bottomPole, !topPole);
    }
  }
}

// A flat disc at height y facing up (+1) or down (-1).
void Cap(Mesh::Def& def, float y, float radius, float facing, int segments) {
  const auto centre = static_cast<std::uint32_t>(def.positions.size());
  const glm::vec3 normal(0.f, facing, 0.f);
  def.positions.push_back({0.f, y, 0.f});
  def.normals.push_back(normal);
  def.uvs.push_back({0.5f, 0.5f});
  for (int i = 0; i <= segments; ++i) {
    const glm::vec3 dir = AroundY(static_cast<float>(i) / segments);
    def.positions.push_back(dir * radius + glm::vec3(0.f, y, 0.f));
    def.normals.push_back(normal);
    // Seen from outside the cap: from above +X is to the right and +Z up; from below, -X.
    def.uvs.push_back({0.5f + 0.5f * dir.x * facing, 0.5f + 0.5f * dir.z});
  }
  for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(segments); ++i) {
    const std::uint32_t k = centre + 1 + i;
    // Ring order turns clockwise seen from above, so the top cap takes (k + 1, k).
    if (facing > 0.f)
      def.indices.insert(def.indices.end(), {centre, k + 1, k});
    else
      def.indices.insert(def.indices.end(), {centre, k, k + 1});
  }
}
}  // namespace

std::shared_ptr<const Mesh> MeshBuilder::Box(std::string name, glm::vec3 size) {
  if (!SizeOk(name, "width", size.x) || !SizeOk(name, "height", size.y) || !SizeOk(name, "depth", size.z))
    return nullptr;
  Mesh::Def def{.name = std::move(name)};
  const glm::vec3 half = size * 0.5f;
  struct Face {
    glm::vec3 n, v;
  };
  const Face faces[] = {{{1, 0, 0}, {0, 1, 0}}, {{-1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {0, 1, 0}},
                        {{0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}}, {{0, -1, 0}, {0, 0, -1}}};
  for (const Face& f : faces) {
    const glm::vec3 u = glm::cross(f.n, f.v);  // the viewer's right, seen from outside
    const glm::vec3 c = f.n * half, du = u * half, dv = f.v * half;
    const auto base = static_cast<std::uint32_t>(def.positions.size());
    def.positions.insert(def.positions.end(), {c - du - dv, c + du - dv, c + du + dv, c - du + dv});
    def.normals.insert(def.normals.end(), 4, f.n);
    def.uvs.insert(def.uvs.end(), {{0.f, 0.f}, {1.f, 0.f}, {1.f, 1.f}, {0.f, 1.f}});
    Quad(def.indices, base, base + 1, base + 2, base + 3);
  }
  return Mesh::Create(std::move(def));
}

std::shared_ptr<const Mesh> MeshBuilder::Sphere(std::string name, float radius, int segments, int rings) {
  if (!SizeOk(name, "radius", radius) || !CountOk(name, "segments", segments, 3) ||
      !CountOk(name, "rings", rings, 2))
    return nullptr;
  std::vector<LatheRow> rows;
  for (int j = 0; j <= rings; ++j) {
    const float v = static_cast<float>(j) / rings;
    const float theta = v * glm::pi<float>();  // from the bottom pole
    const float ringRadius = (j == 0 || j == rings) ? 0.f : std::sin(theta);
    rows.push_back({-std::cos(theta) * radius, ringRadius * radius, {std::sin(theta), -std::cos(theta), 0.f}, v});
  }
  Mesh::Def def{.name = std::move(name)};
  Lathe(def, rows, segments);
  return Mesh::Create(std::move(def));
}

std::shared_ptr<const Mesh> MeshBuilder::Capsule(std::string name, float radius, float height,
                                                 int segments, int capRings) {
  if (!SizeOk(name, "radius", radius) || !SizeOk(name, "height", height) ||
      !CountOk(name, "segments", segments, 3) || !CountOk(name, "cap rings", capRings, 1))
    return nullptr;
  height = std::max(height, 2.f * radius);
  const float halfBody = height * 0.5f - radius;
  std::vector<LatheRow> rows;
  const auto ring = [&](int j, float yOffset) {
    const float theta = static_cast<float>(j) / (2 * capRings) * glm::pi<float>();
    const float y = -std::cos(theta) * radius + yOffset;
    const bool pole = j == 0 || j == 2 * capRings;
    rows.push_back({y, pole ? 0.f : std::sin(theta) * radius, {std::sin(theta), -std::cos(theta), 0.f},
                    (y + height * 0.5f) / height});
  };
  for (int j = 0; j <= capRings; ++j) ring(j, -halfBody);
  // A body of no length would be a ring of empty triangles.
  for (int j = halfBody > 0.f ? capRings : capRings + 1; j <= 2 * capRings; ++j) ring(j, halfBody);
  Mesh::Def def{.name = std::move(name)};
  Lathe(def, rows, segments);
  return Mesh::Create(std::move(def));
}

std::shared_ptr<const Mesh> MeshBuilder::Cylinder(std::string name, float radius, float height, int segments) {
  if (!SizeOk(name, "radius", radius) || !SizeOk(name, "height", height) ||
      !CountOk(name, "segments", segments, 3))
    return nullptr;
  const float half = height * 0.5f;
  Mesh::Def def{.name = std::move(name)};
  Lathe(def, {{-half, radius, {1.f, 0.f, 0.f}, 0.f}, {half, radius, {1.f, 0.f, 0.f}, 1.f}}, segments);
  Cap(def, half, radius, 1.f, segments);
  Cap(def, -half, radius, -1.f, segments);
  return Mesh::Create(std::move(def));
}

std::shared_ptr<const Mesh> MeshBuilder::Plane(std::string name, float width, float depth, int subdivisions) {
  if (!SizeOk(name, "width", width) || !SizeOk(name, "depth", depth) ||
      !CountOk(name, "subdivisions", subdivisions, 1))
    return nullptr;
  Mesh::Def def{.name = std::move(name)};
  const auto n = static_cast<std::uint32_t>(subdivisions);
  for (std::uint32_t j = 0; j <= n; ++j) {
    for (std::uint32_t i = 0; i <= n; ++i) {
      const float u = static_cast<float>(i) / n, v = static_cast<float>(j) / n;
      def.positions.push_back({(u - 0.5f) * width, 0.f, (v - 0.5f) * depth});
      def.normals.push_back({0.f, 1.f, 0.f});
      def.uvs.push_back({u, v});
    }
  }
  for (std::uint32_t j = 0; j < n; ++j)
    for (std::uint32_t i = 0; i < n; ++i) {
      const std::uint32_t p0 = j * (n + 1) + i;
      Quad(def.indices, p0, p0 + 1, p0 + n + 2, p0 + n + 1);
    }
  return Mesh::Create(std::move(def));
}

}  // namespace platform
