#include "art/PixelCanvas.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace NALVEX::Gumbrawl {

PixelCanvas::PixelCanvas(int width, int height, platform::Color32 background)
    : width(width), height(height), pixels(static_cast<std::size_t>(width * height), background) {}

void PixelCanvas::Set(int x, int y, platform::Color32 color) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  pixels[static_cast<std::size_t>(y * width + x)] = color;
}

platform::Color32 PixelCanvas::Get(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {};
  return pixels[static_cast<std::size_t>(y * width + x)];
}

void PixelCanvas::Rect(int x0, int y0, int x1, int y1, platform::Color32 color) {
  for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(width, x1); ++x) Set(x, y, color);
}

void PixelCanvas::Disc(glm::vec2 center, float radius, platform::Color32 color) { Ring(center, -1.f, radius, color); }

void PixelCanvas::Ring(glm::vec2 center, float inner, float outer, platform::Color32 color) {
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const float d = glm::length(glm::vec2(x + 0.5f, y + 0.5f) - center);
      if (d <= outer && d > inner) Set(x, y, color);
    }
}

void PixelCanvas::Triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, platform::Color32 color) {
  const auto side = [](glm::vec2 p, glm::vec2 q, glm::vec2 r) { return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x); };
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const glm::vec2 p(x + 0.5f, y + 0.5f);
      const float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
      const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
      const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
      if (!(negative && positive)) Set(x, y, color);
    }
}

void PixelCanvas::VerticalGradient(platform::Color32 bottom, platform::Color32 top) {
  for (int y = 0; y < height; ++y) {
    const float t = height > 1 ? static_cast<float>(y) / static_cast<float>(height - 1) : 0.f;
    const auto mix = [t](std::uint8_t lo, std::uint8_t hi) {
      return static_cast<std::uint8_t>(std::lround(lo + (hi - lo) * t));
    };
    Rect(0, y, width, y + 1, {mix(bottom.r, top.r), mix(bottom.g, top.g), mix(bottom.b, top.b), mix(bottom.a, top.a)});
  }
}

std::shared_ptr<const platform::Texture> PixelCanvas::ToTexture(std::string name) const {
  return platform::Texture::Create(std::move(name), width, height, pixels);
}

}  // namespace NALVEX::Gumbrawl
