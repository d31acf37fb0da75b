#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/render/BoneWeight.h"
#include "platform/render/SubMesh.h"

namespace platform {

/// Triangles in the mesh's own space (world units), shared by every renderer that draws it
/// and immutable once made. A triangle (a, b, c) faces the side cross(b − a, c − a) points
/// to. Lives while a renderer or its maker holds it.
class Mesh {
 public:
  struct Def {
    std::string name;
    std::vector<glm::vec3> positions{};
    /// One per position, or empty: smooth normals are computed from the triangles.
    std::vector<glm::vec3> normals{};
    /// One per position, or empty: all (0, 0).
    std::vector<glm::vec2> uvs{};
    /// Triangles, three indices each.
    std::vector<std::uint32_t> indices{};
    /// Empty: one sub-mesh of every index.
    std::vector<SubMesh> subMeshes{};
    /// Skinned meshes only: one per position, bones numbered into `bindPoses`.
    std::vector<BoneWeight> boneWeights{};
    /// Skinned meshes only: for each bone, mesh space to that bone's space at bind time.
    std::vector<glm::mat4> bindPoses{};
    /// A coarser build of the same shape (as many sub-meshes, the same bones), drawn in its
    /// place while this mesh stands less than `coarserBelowPixels` tall on screen: a software
    /// rasteriser pays for every triangle, and a fighter across the arena needs few.
    std::shared_ptr<const Mesh> coarser{};
    float coarserBelowPixels = 0.f;
  };

  /// The mesh `def` describes; nullptr (logged, naming the mesh and the fault) for no
  /// triangles, a count that does not match the positions, an index out of range, a
  /// sub-mesh outside the index list, a bone without a bind pose, a vertex with no weight or
  /// a position that is not finite, or a coarser build that differs in sub-meshes or bones.
  static std::shared_ptr<const Mesh> Create(Def def);

  /// For logs and dumps.
  const std::string& Name() const { return def.name; }
  /// Vertex positions in mesh space (world units).
  const std::vector<glm::vec3>& Positions() const { return def.positions; }
  /// Unit normals, one per vertex.
  const std::vector<glm::vec3>& Normals() const { return def.normals; }
  /// Texture coordinates, one per vertex.
  const std::vector<glm::vec2>& Uvs() const { return def.uvs; }
  /// Every triangle, three indices each.
  const std::vector<std::uint32_t>& Indices() const { return def.indices; }
  /// At least one; sub-mesh i is drawn with material slot i.
  const std::vector<SubMesh>& SubMeshes() const { return def.subMeshes; }
  /// The indices of sub-mesh `index` (empty for one that does not exist).
  std::span<const std::uint32_t> SubMeshIndices(std::size_t index) const;
  /// One per vertex for a skinned mesh, else empty; weights sum to 1.
  const std::vector<BoneWeight>& BoneWeights() const { return def.boneWeights; }
  /// Mesh space to each bone's space at bind time (skinned meshes only).
  const std::vector<glm::mat4>& BindPoses() const { return def.bindPoses; }
  /// Has bone weights.
  bool IsSkinned() const { return !def.boneWeights.empty(); }
  /// Vertices and triangles in the whole mesh.
  std::size_t VertexCount() const { return def.positions.size(); }
  std::size_t TriangleCount() const { return def.indices.size() / 3; }
  /// Corners of the box around every position, in mesh space.
  glm::vec3 BoundsMin() const { return boundsMin; }
  glm::vec3 BoundsMax() const { return boundsMax; }
  /// The coarser build and the screen height below which it is drawn (see Def).
  const std::shared_ptr<const Mesh>& Coarser() const { return def.coarser; }
  float CoarserBelowPixels() const { return def.coarserBelowPixels; }
  /// Unique for the process's life; renderers key their uploaded buffers by it.
  std::uint64_t Serial() const { return serial; }

  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

 private:
  explicit Mesh(Def def);

  Def def;
  glm::vec3 boundsMin{0.f};
  glm::vec3 boundsMax{0.f};
  std::uint64_t serial;
};

}  // namespace platform
