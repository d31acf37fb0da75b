/*
 * Collects scaled and turned copies of unit shapes in shared vertex and index arrays, and their
 * colours in a list. Add first finds the colour's place in that list, then points all the piece's
 * vertices at the matching palette cell. BuildMesh and BuildPalette read the same state, so both
 * should be built after the last Add for the uvs and colours to agree.
 */
#include "art/StaticBatch.h"

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

#include "platform/render/MeshBuilder.h"

namespace NALVEX::Gumbrawl {

namespace {

// Palette cells are square blocks of pixels, so filtering inside a cell never reaches its
// neighbours' colours.
constexpr int kCellsAcross = 16;
constexpr int kCellPixels = 4;
constexpr int kPaletteSize = kCellsAcross * kCellPixels;

// Unit shapes the pieces are scaled from; rounder than this is lost at fight distance.
const platform::Mesh& Unit(LevelData::Shape shape) {
  // All three shapes are built on the first call, whichever is asked for, and kept for later
  // batches.
  static const std::shared_ptr<const platform::Mesh> box = platform::MeshBuilder::Box("UnitBox");
  static const std::shared_ptr<const platform::Mesh> cylinder = platform::MeshBuilder::Cylinder("UnitCylinder", 0.5f, 1.f, 12);
  static const std::shared_ptr<const platform::Mesh> sphere = platform::MeshBuilder::Sphere("UnitSphere", 0.5f, 9, 6);
  switch (shape) {
    case LevelData::Shape::Cylinder:
      return *cylinder;
    case LevelData::Shape::Sphere:
      return *sphere;
    case LevelData::Shape::Box:
      break;
  }
  return *box;
}

}  // namespace

int StaticBatch::ColorCell(platform::Color32 color) {
  for (std::size_t i = 0; i < colors.size(); ++i)
    if (colors[i] == color) return static_cast<int>(i);
  // The limit matches the 16 by 16 cells of the palette; a higher one needs a larger grid, or
  // BuildPalette would write past its pixels. A known colour is still found when the list is full.
  if (colors.size() >= static_cast<std::size_t>(kMaxColors)) return -1;
  colors.push_back(color);
  return static_cast<int>(colors.size()) - 1;
}

bool StaticBatch::Add(LevelData::Shape shape, const glm::vec3& center, const glm::vec3& size, const glm::quat& rotation,
                      platform::Color32 color) {
  // This comes before any vertex is stored, so a refusal leaves the batch unchanged.
  const int cell = ColorCell(color);
  if (cell < 0) return false;
  // The uv is the middle of the cell: cell 17 is column 1, row 1, so u = v = 1.5 / 16, the centre
  // of pixels 4 to 7.
  const glm::vec2 uv((static_cast<float>(cell % kCellsAcross) + 0.5f) / kCellsAcross,
                     (static_cast<float>(cell / kCellsAcross) + 0.5f) / kCellsAcross);
  const platform::Mesh& unit = Unit(shape);
  const glm::mat3 turn = glm::mat3_cast(rotation);
  const auto first = static_cast<std::uint32_t>(positions.size());
  for (std::size_t i = 0; i < unit.VertexCount(); ++i) {
    positions.push_back(center + turn * (unit.Positions()[i] * size));
    // Normals scale by the inverse of the squeeze.
    normals.push_back(glm::normalize(turn * (unit.Normals()[i] / size)));
    uvs.push_back(uv);
  }
  // The unit's indices count from 0, so they are shifted past the vertices of earlier pieces.
  for (std::uint32_t index : unit.Indices()) indices.push_back(first + index);
  return true;
}

std::shared_ptr<const platform::Mesh> StaticBatch::BuildMesh(std::string name) const {
  if (Empty()) return nullptr;
  return platform::Mesh::Create({.name = std::move(name), .positions = positions, .normals = normals, .uvs = uvs,
                                 .indices = indices});
}

std::shared_ptr<const platform::Texture> StaticBatch::BuildPalette(std::string name) const {
  // Cells without a colour stay white.
  std::vector<platform::Color32> pixels(static_cast<std::size_t>(kPaletteSize * kPaletteSize), {255, 255, 255, 255});
  for (std::size_t i = 0; i < colors.size(); ++i) {
    const int cx = static_cast<int>(i) % kCellsAcross, cy = static_cast<int>(i) / kCellsAcross;
    for (int y = 0; y < kCellPixels; ++y)
      for (int x = 0; x < kCellPixels; ++x)
        pixels[static_cast<std::size_t>((cy * kCellPixels + y) * kPaletteSize + cx * kCellPixels + x)] = colors[i];
  }
  return platform::Texture::Create(std::move(name), kPaletteSize, kPaletteSize, std::move(pixels));
}

}  // namespace NALVEX::Gumbrawl
