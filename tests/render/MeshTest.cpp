/*
 * Checks the geometry that the mesh builders produce and the rules that mesh creation enforces.
 * The builder tests run a table of shapes through one set of checks on bounds, normals, texture
 * direction and, for solids, closedness, then confirm that bad sizes give a null mesh and a log
 * message. The mesh tests start from a valid four-vertex quad: one breaks it in a single way per
 * case and looks for the matching log line, the other leaves parts out and checks what creation
 * puts in their place. No state passes from test to test.
 */
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <tuple>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "platform/core/Log.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"

using namespace platform;

namespace {

using Key = std::tuple<long, long, long>;
// Rounds to a grid of 0.0001, so 0.5 becomes 5000. Vertices with different indices but the same
// place, within rounding noise, then get equal keys, which lets edges be matched by position
// rather than by index.
Key Snap(const glm::vec3& p) {
  return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

struct Shape {
  const char* name;
  std::function<std::shared_ptr<const Mesh>()> make;
  // Also the size the bounds are measured against; a flat axis has 0 here.
  glm::vec3 boundsMax;  // bounds are symmetric about the origin
  bool closed;
};

TEST(MeshBuilderTest, ShapesAreWholeFaceOutwardsAndMapTexturesTheRightWayRound) {
  const Shape shapes[] = {
      {"box", [] { return MeshBuilder::Box("box", {1, 2, 3}); }, {0.5f, 1.f, 1.5f}, true},
      {"sphere", [] { return MeshBuilder::Sphere("sphere", 2.f, 12, 7); }, {2.f, 2.f, 2.f}, true},
      {"capsule", [] { return MeshBuilder::Capsule("capsule", 0.5f, 3.f, 10, 3); }, {0.5f, 1.5f, 0.5f}, true},
      {"short capsule", [] { return MeshBuilder::Capsule("ball", 0.5f, 0.2f, 8, 2); }, {0.5f, 0.5f, 0.5f}, true},
      {"cylinder", [] { return MeshBuilder::Cylinder("cylinder", 1.f, 4.f, 10); }, {1.f, 2.f, 1.f}, true},
      {"plane", [] { return MeshBuilder::Plane("plane", 4.f, 6.f, 3); }, {2.f, 0.f, 3.f}, false},
  };
  for (const Shape& s : shapes) {
    SCOPED_TRACE(s.name);
    auto mesh = s.make();
    ASSERT_NE(mesh, nullptr);
    // Round shapes reach their full width only at some segments (even counts keep them
    // symmetric); the bound must not exceed it.
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_LE(mesh->BoundsMax()[axis], s.boundsMax[axis] + 1e-5f);
      // The 10% slack covers coarse rounding: ten segments with a vertex on one axis reach only
      // sin 72° = 0.951 of the radius on the other.
      EXPECT_GE(mesh->BoundsMax()[axis], s.boundsMax[axis] * 0.9f - 1e-5f);
      EXPECT_NEAR(mesh->BoundsMin()[axis], -mesh->BoundsMax()[axis], 1e-5f);
    }
    for (std::size_t v = 0; v < mesh->VertexCount(); ++v) {
      EXPECT_NEAR(glm::length(mesh->Normals()[v]), 1.f, 1e-5f);
      const glm::vec2 uv = mesh->Uvs()[v];
      EXPECT_TRUE(uv.x >= 0.f && uv.x <= 1.f && uv.y >= 0.f && uv.y <= 1.f) << "vertex " << v;
    }
    // Counts how often triangles run along an edge from one position to another; A to B and B to A
    // are separate entries.
    std::map<std::pair<Key, Key>, int> directedEdges;
    const auto& p = mesh->Positions();
    const auto& uv = mesh->Uvs();
    const auto& idx = mesh->Indices();
    for (std::size_t i = 0; i < idx.size(); i += 3) {
      const std::uint32_t a = idx[i], b = idx[i + 1], c = idx[i + 2];
      const glm::vec3 face = glm::cross(p[b] - p[a], p[c] - p[a]);
      // The cross product is twice the triangle's area. This asserts because a zero vector has no
      // direction for the checks below to test.
      ASSERT_GT(glm::length(face), 1e-6f) << "triangle " << i / 3 << " has no area";
      // The solids are convex and centred on the origin, so a triangle's centroid points outwards.
      // The plane's centroids lie within the plane itself and say nothing about its facing, so up
      // is used instead.
      const glm::vec3 outward = s.closed ? (p[a] + p[b] + p[c]) / 3.f : glm::vec3(0, 1, 0);
      EXPECT_GT(glm::dot(face, outward), 0.f) << "triangle " << i / 3 << " faces inwards";
      EXPECT_GT(glm::dot(face, mesh->Normals()[a] + mesh->Normals()[b] + mesh->Normals()[c]), 0.f)
          << "triangle " << i / 3 << " disagrees with its normals";
      // Seen from outside, u runs right and v up; in a left-handed world that makes the uv
      // winding opposite to the outward winding.
      const glm::vec2 e1 = uv[b] - uv[a], e2 = uv[c] - uv[a];
      // This is twice the signed uv area. For uvs (0,0), (0,1), (1,0) it is 0 * 0 - 1 * 1 = -1,
      // which passes; a mirrored triangle gives a positive value, and one whose uvs collapse to a
      // line gives 0, which fails too.
      EXPECT_LT(e1.x * e2.y - e1.y * e2.x, 0.f) << "triangle " << i / 3 << " maps its texture mirrored";
      for (auto [from, to] : {std::pair{a, b}, std::pair{b, c}, std::pair{c, a}})
        ++directedEdges[{Snap(p[from]), Snap(p[to])}];
    }
    // An open plane has border edges with a triangle on one side only, so the pairing test cannot
    // apply to it.
    if (!s.closed) continue;
    // Watertight and consistently wound: each edge once in each direction.
    for (const auto& [edge, count] : directedEdges) {
      EXPECT_EQ(count, 1) << "an edge is used twice the same way";
      auto back = directedEdges.find({edge.second, edge.first});
      // Neighbours wound alike cross their shared edge in opposite directions, so a missing
      // reverse entry means a hole or a flipped triangle.
      EXPECT_TRUE(back != directedEdges.end() && back->second == 1) << "an edge with no neighbour";
    }
  }
}

TEST(MeshBuilderTest, NonsenseSizesMakeNoMesh) {
  LogCapture log;
  EXPECT_EQ(MeshBuilder::Box("flat", {1, 0, 1}), nullptr);
  EXPECT_EQ(MeshBuilder::Sphere("s", 1.f, 2, 8), nullptr);
  EXPECT_EQ(MeshBuilder::Cylinder("c", NAN, 1.f), nullptr);
  EXPECT_EQ(MeshBuilder::Plane("p", 1.f, 1.f, 0), nullptr);
  // The box's y size is the one reported as height.
  EXPECT_TRUE(log.Contains("MeshBuilder 'flat': height"));
  EXPECT_TRUE(log.Contains("MeshBuilder 's': segments 2 is outside 3.."));
}

TEST(MeshTest, BadDataIsRefusedNamingTheMeshAndTheFault) {
  const auto quad = [] {
    // Lies at y = 0 and is wound to face +Y. Its 4 vertices and 6 indices are the numbers the
    // expected messages below are built on.
    return Mesh::Def{.name = "Quad", .positions = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}}, .indices = {0, 2, 1, 1, 2, 3}};
  };
  struct Case {
    const char* fault;
    std::function<void(Mesh::Def&)> spoil;
  };
  // Pairs in subMeshes are a start and a count: {3, 6} would run to index 9 of 6, while {3, 3}
  // ends exactly at the last.
  const Case cases[] = {
      {"has no triangles", [](Mesh::Def& d) { d.indices.clear(); }},
      {"5 indices is not a whole number of triangles", [](Mesh::Def& d) { d.indices.pop_back(); }},
      {"index 5 (4) is past the last of 4 vertices", [](Mesh::Def& d) { d.indices[5] = 4; }},
      {"3 normals for 4 vertices", [](Mesh::Def& d) { d.normals.assign(3, {0, 1, 0}); }},
      {"5 uvs for 4 vertices", [](Mesh::Def& d) { d.uvs.assign(5, {0, 0}); }},
      {"position 2 is not finite", [](Mesh::Def& d) { d.positions[2].y = INFINITY; }},
      {"sub-mesh 1 is not whole triangles", [](Mesh::Def& d) { d.subMeshes = {{0, 3}, {3, 6}}; }},
      {"vertex 1 uses bone 2, which has no bind pose",
       [](Mesh::Def& d) {
         d.boneWeights.assign(4, {});
         // Two bind poses allow bones 0 and 1, so 2 is the first index out of range.
         d.boneWeights[1].bones[0] = 2;
         d.bindPoses.assign(2, glm::mat4(1.f));
       }},
      {"vertex 0 has no bone weight",
       [](Mesh::Def& d) {
         d.boneWeights.assign(4, {});
         d.boneWeights[0].weights = {0, 0, 0, 0};
         d.bindPoses.assign(1, glm::mat4(1.f));
       }},
      {"has bind poses but no bone weights", [](Mesh::Def& d) { d.bindPoses.assign(1, glm::mat4(1.f)); }},
      {"its coarser build 'Coarse' has other sub-meshes or bones",
       [](Mesh::Def& d) {
         d.subMeshes = {{0, 3}, {3, 3}};
         // The coarse mesh is valid by itself, but without a sub-mesh list it has a single
         // sub-mesh against the quad's two.
         d.coarser = Mesh::Create({.name = "Coarse", .positions = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, .indices = {0, 2, 1}});
       }},
  };
  for (const Case& c : cases) {
    Mesh::Def def = quad();
    c.spoil(def);
    // Made anew for each case and after the spoiling, so an earlier case's message cannot satisfy
    // this one.
    LogCapture log;
    EXPECT_EQ(Mesh::Create(def), nullptr) << c.fault;
    EXPECT_TRUE(log.Contains(std::string("Mesh 'Quad': ") + c.fault)) << (log.Lines().empty() ? "" : log.Lines()[0]);
  }
  EXPECT_NE(Mesh::Create(quad()), nullptr) << "the unspoilt quad is fine";
}

TEST(MeshTest, MissingPartsAreFilledIn) {
  // Normals, uvs and sub-meshes are left out on purpose; the first vertex's weights add up to 4
  // rather than 1.
  Mesh::Def def{.name = "Quad",
                .positions = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}},
                .indices = {0, 2, 1, 1, 2, 3},
                .boneWeights = {{{0, 1}, {3, 1}}, {}, {}, {}},
                .bindPoses = {glm::mat4(1.f), glm::mat4(1.f)}};
  auto mesh = Mesh::Create(def);
  ASSERT_NE(mesh, nullptr);
  for (const glm::vec3& n : mesh->Normals()) EXPECT_NEAR(glm::distance(n, glm::vec3(0, 1, 0)), 0.f, 1e-6f);
  EXPECT_EQ(mesh->Uvs().size(), 4u);
  ASSERT_EQ(mesh->SubMeshes().size(), 1u);
  EXPECT_EQ(mesh->SubMeshIndices(0).size(), 6u);
  // Asking for a sub-mesh past the last gives an empty range rather than a failure.
  EXPECT_TRUE(mesh->SubMeshIndices(1).empty());
  // 3 / (3 + 1) = 0.75, and the other bone gets 1 / 4.
  EXPECT_FLOAT_EQ(mesh->BoneWeights()[0].weights[0], 0.75f) << "weights are normalised";
  EXPECT_FLOAT_EQ(mesh->BoneWeights()[0].weights[1], 0.25f);
  // Two meshes made from the same definition still have different serials, so a serial tells
  // meshes apart, not their contents.
  EXPECT_NE(mesh->Serial(), Mesh::Create(def)->Serial());
}

}  // namespace
