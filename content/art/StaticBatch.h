#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "data/LevelData.h"
#include "platform/core/Color32.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

namespace NALVEX::Gumbrawl {

/// Still pieces of scenery merged into one mesh that one material draws: each piece's
/// colour is a cell of a small palette texture that all its vertices point at, so a level's
/// crates, walls and signs cost one draw call however many there are. Places are in the
/// space the mesh is drawn in.
class StaticBatch {
 public:
  /// Most distinct colours a batch holds (cells of its palette).
  static constexpr int kMaxColors = 256;

  /// Adds a box, a cylinder standing along y or a sphere filling `size` (a round piece is
  /// squeezed to it), centred on `center` and turned by `rotation`. False (nothing added)
  /// once the palette is full.
  bool Add(LevelData::Shape shape, const glm::vec3& center, const glm::vec3& size, const glm::quat& rotation,
           platform::Color32 color);

  bool Empty() const { return indices.empty(); }
  std::size_t TriangleCount() const { return indices.size() / 3; }
  /// The merged pieces (nullptr when empty).
  std::shared_ptr<const platform::Mesh> BuildMesh(std::string name) const;
  /// The colours the mesh's uvs point at.
  std::shared_ptr<const platform::Texture> BuildPalette(std::string name) const;

 private:
  int ColorCell(platform::Color32 color);

  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec2> uvs;
  std::vector<std::uint32_t> indices;
  std::vector<platform::Color32> colors;
};

}  // namespace NALVEX::Gumbrawl
