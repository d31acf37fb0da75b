/*
 * Turns a caller's mesh description into an immutable, shared mesh, or logs why it cannot and
 * gives nullptr. Create runs Check first, and the later steps rely on it: SmoothNormals indexes
 * positions without testing, and the constructor reads the first position. Only then are missing
 * normals, uvs and sub-meshes filled in, so a finished mesh has all three. The description is
 * taken by value because both Check and Create alter it.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/core/Log.h"

namespace platform {

namespace {
// The first serial is 1, so 0 belongs to no mesh.
std::uint64_t NextSerial() {
  static std::uint64_t last = 0;
  return ++last;
}

// Returning false lets Check log and reject in one statement.
bool Fail(const std::string& name, const std::string& why) {
  Log::Write("Mesh '" + name + "': " + why);
  return false;
}

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool Check(Mesh::Def& def) {
  const std::string& n = def.name;
  const std::size_t vertices = def.positions.size();
  if (vertices == 0 || def.indices.empty()) return Fail(n, "has no triangles");
  if (def.indices.size() % 3 != 0)
    return Fail(n, std::to_string(def.indices.size()) + " indices is not a whole number of triangles");
  for (std::size_t i = 0; i < vertices; ++i)
    if (!Finite(def.positions[i])) return Fail(n, "position " + std::to_string(i) + " is not finite");
  for (std::size_t i = 0; i < def.indices.size(); ++i)
    if (def.indices[i] >= vertices)
      return Fail(n, "index " + std::to_string(i) + " (" + std::to_string(def.indices[i]) +
                         ") is past the last of " + std::to_string(vertices) + " vertices");
  if (!def.normals.empty() && def.normals.size() != vertices)
    return Fail(n, std::to_string(def.normals.size()) + " normals for " + std::to_string(vertices) + " vertices");
  if (!def.uvs.empty() && def.uvs.size() != vertices)
    return Fail(n, std::to_string(def.uvs.size()) + " uvs for " + std::to_string(vertices) + " vertices");
  for (std::size_t i = 0; i < def.subMeshes.size(); ++i) {
    const SubMesh& s = def.subMeshes[i];
    // The sum is widened to 64 bits so it cannot wrap: in 32 bits, start 4294967295 plus count 3
    // would give 2 and pass.
    if (s.indexCount % 3 != 0 || std::uint64_t(s.indexStart) + s.indexCount > def.indices.size())
      return Fail(n, "sub-mesh " + std::to_string(i) + " is not whole triangles inside the index list");
  }
  if (!def.boneWeights.empty()) {
    if (def.boneWeights.size() != vertices)
      return Fail(n, std::to_string(def.boneWeights.size()) + " bone weights for " +
                         std::to_string(vertices) + " vertices");
    for (std::size_t v = 0; v < vertices; ++v) {
      BoneWeight& w = def.boneWeights[v];
      float sum = 0.f;
      for (std::size_t k = 0; k < 4; ++k) {
        // Written as a negated >= so that NaN, which fails every comparison, is rejected too.
        if (!(w.weights[k] >= 0.f) || !std::isfinite(w.weights[k]))
          return Fail(n, "vertex " + std::to_string(v) + " has a negative or non-finite weight");
        // Entries of weight 0 may carry any bone number, since they move nothing.
        if (w.weights[k] > 0.f && w.bones[k] >= def.bindPoses.size())
          return Fail(n, "vertex " + std::to_string(v) + " uses bone " + std::to_string(w.bones[k]) +
                             ", which has no bind pose");
        sum += w.weights[k];
      }
      if (sum <= 0.f) return Fail(n, "vertex " + std::to_string(v) + " has no bone weight");
      // Rescales in place, so weights 2, 1, 1, 0 become 0.5, 0.25, 0.25, 0; the test above keeps
      // the divisor above zero.
      for (float& x : w.weights) x /= sum;
    }
  } else if (!def.bindPoses.empty()) {
    return Fail(n, "has bind poses but no bone weights");
  }
  if (const Mesh* coarse = def.coarser.get()) {
    // An empty list counts as one sub-mesh here, because Create adds the default only after this
    // check, while the coarser mesh already has its own.
    const std::size_t subMeshes = std::max<std::size_t>(def.subMeshes.size(), 1);
    if (coarse->SubMeshes().size() != subMeshes || coarse->BindPoses().size() != def.bindPoses.size() ||
        coarse->IsSkinned() != !def.boneWeights.empty())
      return Fail(n, "its coarser build '" + coarse->Name() + "' has other sub-meshes or bones");
  }
  return true;
}

// Area-weighted: the unnormalised cross product of each face carries its area.
std::vector<glm::vec3> SmoothNormals(const Mesh::Def& def) {
  std::vector<glm::vec3> normals(def.positions.size(), glm::vec3(0.f));
  for (std::size_t i = 0; i + 2 < def.indices.size(); i += 3) {
    const auto a = def.indices[i], b = def.indices[i + 1], c = def.indices[i + 2];
    // The length is twice the triangle's area: a right triangle with legs of 2 adds 4, one with
    // legs of 1 adds 1.
    const glm::vec3 face =
        glm::cross(def.positions[b] - def.positions[a], def.positions[c] - def.positions[a]);
    normals[a] += face;
    normals[b] += face;
    normals[c] += face;
  }
  for (glm::vec3& nrm : normals) {
    const float len = glm::length(nrm);
    // A vertex in no triangle, or whose faces cancel out, has length 0 and gets straight up
    // instead of a division by zero.
    nrm = len > 0.f ? nrm / len : glm::vec3(0.f, 1.f, 0.f);
  }
  return normals;
}
}  // namespace

Mesh::Mesh(Def d) : def(std::move(d)), serial(NextSerial()) {
  // Starts from a real vertex, not the origin, which would stretch the box of a mesh lying away
  // from it.
  boundsMin = boundsMax = def.positions.front();
  for (const glm::vec3& p : def.positions) {
    boundsMin = glm::min(boundsMin, p);
    boundsMax = glm::max(boundsMax, p);
  }
}

std::shared_ptr<const Mesh> Mesh::Create(Def def) {
  if (!Check(def)) return nullptr;
  if (def.normals.empty()) def.normals = SmoothNormals(def);
  if (def.uvs.empty()) def.uvs.assign(def.positions.size(), glm::vec2(0.f));
  if (def.subMeshes.empty()) def.subMeshes.push_back({0, static_cast<std::uint32_t>(def.indices.size())});
  // Uses new because the constructor is private and out of make_shared's reach.
  return std::shared_ptr<const Mesh>(new Mesh(std::move(def)));
}

// The span views this mesh's own index list, so it must not outlive the mesh.
std::span<const std::uint32_t> Mesh::SubMeshIndices(std::size_t index) const {
  if (index >= def.subMeshes.size()) return {};
  const SubMesh& s = def.subMeshes[index];
  return std::span<const std::uint32_t>(def.indices).subspan(s.indexStart, s.indexCount);
}

}  // namespace platform
