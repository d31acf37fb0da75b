#include "art/ArenaArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "art/PixelCanvas.h"
#include "platform/render/MeshBuilder.h"

namespace NALVEX::Gumbrawl {

namespace {

using platform::Color32;

// A fixed hash, so every floor is the same in every run.
float Noise(int x, int y, int salt) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                    static_cast<std::uint32_t>(salt) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return static_cast<float>(h & 0xffffu) / 65535.f;
}

Color32 Shade(Color32 c, float f) {
  const auto s = [f](std::uint8_t v) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(static_cast<float>(v) * f), 0l, 255l));
  };
  return {s(c.r), s(c.g), s(c.b), 255};
}

Color32 Mix(Color32 a, Color32 b, float t) {
  const auto m = [t](std::uint8_t x, std::uint8_t y) {
    return static_cast<std::uint8_t>(std::lround(static_cast<float>(x) + (static_cast<float>(y) - x) * t));
  };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), 255};
}

// Fine grain over the whole repeat, so a large floor never reads as one flat colour.
void Grain(PixelCanvas& canvas, float amount, int salt) {
  for (int y = 0; y < canvas.Height(); ++y)
    for (int x = 0; x < canvas.Width(); ++x)
      canvas.Set(x, y, Shade(canvas.Get(x, y), 1.f + (Noise(x, y, salt) - 0.5f) * amount));
}

// Boards running along x, `rows` to a repeat, their ends staggered from row to row.
void Planks(PixelCanvas& canvas, Color32 wood, Color32 joint, int rows, int cutsPerRow, int jointWidth) {
  const int n = canvas.Width();
  const int rowHeight = n / rows;
  for (int row = 0; row < rows; ++row) {
    const int y0 = row * rowHeight;
    const int offset = (row * n * 3 / 7) % n;
    for (int cut = 0; cut < cutsPerRow; ++cut) {
      const int x0 = (offset + cut * n / cutsPerRow) % n;
      const float tone = 0.88f + Noise(row, cut, 7) * 0.2f;
      for (int x = 0; x < n / cutsPerRow; ++x)
        for (int y = 0; y < rowHeight; ++y) {
          // Grain lines along the board.
          const float streak = 0.96f + 0.08f * Noise((x0 + x) / 9, y0 + y, 11);
          canvas.Set((x0 + x) % n, y0 + y, Shade(wood, tone * streak));
        }
      canvas.Rect(x0, y0, x0 + jointWidth, y0 + rowHeight, joint);
      // Two nail heads at each end.
      canvas.Disc({x0 + jointWidth + 3.f, y0 + rowHeight * 0.3f}, 1.f, Mix(wood, joint, 0.7f));
      canvas.Disc({x0 + jointWidth + 3.f, y0 + rowHeight * 0.7f}, 1.f, Mix(wood, joint, 0.7f));
    }
    canvas.Rect(0, y0, n, y0 + jointWidth, joint);
  }
}

void Tiles(PixelCanvas& canvas, Color32 stone, Color32 grout, int across) {
  const int n = canvas.Width();
  const int size = n / across;
  for (int j = 0; j < across; ++j)
    for (int i = 0; i < across; ++i) {
      const float tone = 0.9f + Noise(i, j, 3) * 0.18f;
      canvas.Rect(i * size, j * size, (i + 1) * size, (j + 1) * size, Shade(stone, tone));
      // A lighter inlay on every other tile.
      if ((i + j) % 2 == 0)
        canvas.RoundedRect({i * size + size * 0.3f, j * size + size * 0.3f}, {(i + 1) * size - size * 0.3f, (j + 1) * size - size * 0.3f},
                           3.f, Mix(Shade(stone, tone), grout, 0.15f));
      canvas.Rect(i * size, j * size, (i + 1) * size, j * size + 3, grout);
      canvas.Rect(i * size, j * size, i * size + 3, (j + 1) * size, grout);
    }
}

void Asphalt(PixelCanvas& canvas, Color32 tar, Color32 sheen) {
  const int n = canvas.Width();
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) canvas.Set(x, y, Shade(tar, 0.8f + Noise(x, y, 5) * 0.4f));
  // Wet streaks that mirror the neon: the sheen and the sheen turned round the colour wheel.
  const Color32 other{sheen.g, sheen.b, sheen.r, 255};
  canvas.Line({10.f, 30.f}, {54.f, 36.f}, 3.f, Mix(tar, sheen, 0.55f));
  canvas.Line({20.f, 40.f}, {44.f, 43.f}, 2.f, Mix(tar, sheen, 0.35f));
  canvas.Line({70.f, 104.f}, {116.f, 98.f}, 3.f, Mix(tar, other, 0.45f));
  canvas.Line({84.f, 60.f}, {100.f, 58.f}, 2.f, Mix(tar, other, 0.3f));
  canvas.Line({0.f, 78.f}, {60.f, 86.f}, 1.5f, Shade(tar, 0.55f));
  canvas.Line({60.f, 86.f}, {128.f, 74.f}, 1.5f, Shade(tar, 0.55f));
}

}  // namespace

std::shared_ptr<const platform::Texture> ArenaArt::Floor(const std::string& name, const LevelData::Ground& ground) {
  PixelCanvas canvas(kFloorSize, kFloorSize, {ground.color.r, ground.color.g, ground.color.b, 255});
  switch (ground.pattern) {
    case LevelData::Pattern::Planks:
      Planks(canvas, ground.color, ground.accent, 6, 1, 1);
      Grain(canvas, 0.08f, 1);
      break;
    case LevelData::Pattern::Boards:
      Planks(canvas, ground.color, ground.accent, 8, 2, 2);
      Grain(canvas, 0.06f, 2);
      break;
    case LevelData::Pattern::Tiles:
      Tiles(canvas, ground.color, ground.accent, 4);
      Grain(canvas, 0.1f, 3);
      break;
    case LevelData::Pattern::Asphalt:
      Asphalt(canvas, ground.color, ground.accent);
      break;
    case LevelData::Pattern::Plain:
      Grain(canvas, 0.1f, 4);
      break;
  }
  return canvas.ToTexture(name);
}

std::shared_ptr<const platform::Mesh> ArenaArt::GroundMesh(const std::string& name, const LevelData::Ground& ground) {
  const std::shared_ptr<const platform::Mesh> plane = platform::MeshBuilder::Plane(name, ground.size.x, ground.size.y, 4);
  if (!plane) return nullptr;
  std::vector<glm::vec2> uvs;
  uvs.reserve(plane->Uvs().size());
  const glm::vec2 repeats = ground.size / ground.tile;
  for (const glm::vec2& uv : plane->Uvs()) uvs.push_back(uv * repeats);
  return platform::Mesh::Create({.name = name, .positions = plane->Positions(), .normals = plane->Normals(), .uvs = uvs,
                                 .indices = plane->Indices()});
}

}  // namespace NALVEX::Gumbrawl
