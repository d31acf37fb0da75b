#include "art/ArenaArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/vec2.hpp>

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

// Rectangles by layer, in world units, clipped to the ground.
class Layout {
 public:
  Layout(const LevelData::Ground& ground, int layers) : half(ground.size / 2.f), rects(static_cast<std::size_t>(layers)) {}

  void Add(int layer, glm::vec2 lo, glm::vec2 hi) {
    lo = glm::max(lo, -half);
    hi = glm::min(hi, half);
    if (hi.x - lo.x > 1e-4f && hi.y - lo.y > 1e-4f) rects[static_cast<std::size_t>(layer)].push_back({lo, hi});
  }

  // Strips across the whole ground (a line of joints as one rectangle, not one a repeat: the
  // software rasteriser pays for every triangle it sets up).
  void AcrossX(int layer, float y0, float y1) { Add(layer, {-half.x, y0}, {half.x, y1}); }
  void AcrossY(int layer, float x0, float x1) { Add(layer, {x0, -half.y}, {x1, half.y}); }

  // Calls `repeat(origin, i, j)` for every repeat of `tile` that touches the ground.
  template <class F>
  void EachRepeat(float tile, F repeat) const {
    const glm::ivec2 n = -FirstRepeat(tile);
    for (int j = -n.y; j < n.y; ++j)
      for (int i = -n.x; i < n.x; ++i) repeat(glm::vec2(static_cast<float>(i), static_cast<float>(j)) * tile, i, j);
  }
  // The (i, j) of the first repeat EachRepeat visits.
  glm::ivec2 FirstRepeat(float tile) const {
    return -glm::ivec2(static_cast<int>(std::ceil(half.x / tile)), static_cast<int>(std::ceil(half.y / tile)));
  }

  std::shared_ptr<const platform::Mesh> Mesh(const std::string& name, int layer) const {
    const auto& list = rects[static_cast<std::size_t>(layer)];
    if (list.empty()) return nullptr;
    platform::Mesh::Def def{.name = name};
    for (const auto& [lo, hi] : list) {
      const auto base = static_cast<std::uint32_t>(def.positions.size());
      // Layers above the base lie a hair higher, so the streaks never fight the asphalt.
      const float y = layer >= kOverlayLayer ? 0.004f : 0.f;
      for (const glm::vec2 c : {lo, glm::vec2(hi.x, lo.y), hi, glm::vec2(lo.x, hi.y)}) {
        def.positions.push_back({c.x, y, c.y});
        def.normals.push_back({0.f, 1.f, 0.f});
      }
      // Facing up: cross(b - a, c - a) points +y.
      for (std::uint32_t k : {0u, 2u, 1u, 0u, 3u, 2u}) def.indices.push_back(base + k);
    }
    return platform::Mesh::Create(std::move(def));
  }

  static constexpr int kOverlayLayer = 4;

 private:
  glm::vec2 half;
  std::vector<std::vector<std::pair<glm::vec2, glm::vec2>>> rects;
};

// Layers: 0..2 the surface in three tones, 3 the joints, 4.. overlays.
constexpr int kJoint = 3;

// Boards along x, `rows` to a repeat, each a repeat long and staggered from row to row.
void Boards(Layout& layout, float tile, int rows, float joint) {
  const float h = tile / static_cast<float>(rows);
  const int first = layout.FirstRepeat(tile).x;
  layout.EachRepeat(tile, [&](glm::vec2 o, int i, int j) {
    for (int r = 0; r < rows; ++r) {
      const float y0 = o.y + r * h;
      const float cut = tile * static_cast<float>((r * 3) % 7) / 7.f;
      if (i == first) layout.AcrossX(kJoint, y0, y0 + joint);
      layout.Add(kJoint, {o.x + cut, y0 + joint}, {o.x + cut + joint, y0 + h});
      // Left of the cut the board that began in the repeat before; right of it this one's.
      const int before = static_cast<int>(Noise(i - 1, j * rows + r, 1) * 3.f);
      const int own = static_cast<int>(Noise(i, j * rows + r, 1) * 3.f);
      layout.Add(std::min(before, 2), {o.x, y0 + joint}, {o.x + cut, y0 + h});
      layout.Add(std::min(own, 2), {o.x + cut + joint, y0 + joint}, {o.x + tile, y0 + h});
    }
  });
}

void Tiles(Layout& layout, float tile, int across, float grout) {
  const float s = tile / static_cast<float>(across);
  const glm::ivec2 first = layout.FirstRepeat(tile);
  // Grout lines run the whole ground; where two cross they overlap in the one colour.
  layout.EachRepeat(tile, [&](glm::vec2 o, int i, int j) {
    for (int b = 0; b < across; ++b) {
      if (i == first.x) layout.AcrossX(kJoint, o.y + b * s, o.y + b * s + grout);
      if (j == first.y) layout.AcrossY(kJoint, o.x + b * s, o.x + b * s + grout);
      for (int a = 0; a < across; ++a) {
        const glm::vec2 lo = o + glm::vec2(a * s, b * s);
        const int tone = std::min(2, static_cast<int>(Noise(i * across + a, j * across + b, 3) * 3.f));
        layout.Add(tone, lo + glm::vec2(grout), lo + glm::vec2(s));
      }
    }
  });
}

// Mats two to one in a pinwheel (no four corners meet), each edged in dark cloth.
void Tatami(Layout& layout, float tile, float edge) {
  const float q = tile / 4.f;
  const glm::vec4 mats[] = {{0, 0, 2, 1}, {2, 0, 3, 2}, {3, 0, 4, 2}, {0, 1, 1, 3},
                            {1, 1, 2, 3}, {2, 2, 4, 3}, {0, 3, 2, 4}, {2, 3, 4, 4}};
  layout.EachRepeat(tile, [&](glm::vec2 o, int i, int j) {
    for (std::size_t k = 0; k < std::size(mats); ++k) {
      const glm::vec2 lo = o + glm::vec2(mats[k].x, mats[k].y) * q, hi = o + glm::vec2(mats[k].z, mats[k].w) * q;
      layout.Add(kJoint, lo, {hi.x, lo.y + edge});
      layout.Add(kJoint, {lo.x, hi.y - edge}, hi);
      layout.Add(kJoint, {lo.x, lo.y + edge}, {lo.x + edge, hi.y - edge});
      layout.Add(kJoint, {hi.x - edge, lo.y + edge}, {hi.x, hi.y - edge});
      const int tone = std::min(2, static_cast<int>(Noise(i * 8 + static_cast<int>(k), j, 9) * 3.f));
      layout.Add(tone, lo + edge, hi - edge);
    }
  });
}

// Wet asphalt: one surface, with streaks that mirror the neon in the sheen and in the sheen
// turned round the colour wheel.
void Asphalt(Layout& layout, const LevelData::Ground& ground) {
  layout.Add(1, -ground.size / 2.f, ground.size / 2.f);
  const float t = ground.tile;
  layout.EachRepeat(t, [&](glm::vec2 o, int i, int j) {
    for (int k = 0; k < 3; ++k) {
      const glm::vec2 at = o + glm::vec2(Noise(i, j, 20 + k), Noise(i, j, 30 + k)) * t * 0.8f;
      const float length = t * (0.25f + 0.3f * Noise(i, j, 40 + k));
      layout.Add(Layout::kOverlayLayer + k % 2, at, at + glm::vec2(length, t * 0.03f));
    }
  });
}

}  // namespace

std::vector<ArenaArt::FloorLayer> ArenaArt::Floor(const std::string& name, const LevelData::Ground& ground) {
  const Color32 base{ground.color.r, ground.color.g, ground.color.b, 255};
  const Color32 sheen = ground.accent, other{sheen.g, sheen.b, sheen.r, 255};
  Layout layout(ground, 6);
  const float t = ground.tile;
  switch (ground.pattern) {
    case LevelData::Pattern::Planks:
      Boards(layout, t, 6, t * 0.012f);
      break;
    case LevelData::Pattern::Boards:
      Boards(layout, t, 8, t * 0.015f);
      break;
    case LevelData::Pattern::Tiles:
      Tiles(layout, t, 4, t * 0.02f);
      break;
    case LevelData::Pattern::Tatami:
      Tatami(layout, t, t * 0.018f);
      break;
    case LevelData::Pattern::Asphalt:
      Asphalt(layout, ground);
      break;
    case LevelData::Pattern::Plain:
      layout.Add(1, -ground.size / 2.f, ground.size / 2.f);
      break;
  }
  const Color32 colors[] = {Shade(base, 0.9f), base, Shade(base, 1.08f), ground.accent, Mix(base, sheen, 0.55f),
                            Mix(base, other, 0.45f)};
  std::vector<FloorLayer> layers;
  for (int k = 0; k < 6; ++k)
    if (auto mesh = layout.Mesh(name + std::to_string(k), k)) layers.push_back({colors[k], std::move(mesh)});
  return layers;
}

}  // namespace NALVEX::Gumbrawl
