/*
 * Paints shapes into an array of pixels in memory and hands the result over as a texture. Each
 * anti-aliased shape gives Fill its bounds and a signed distance function; Fill turns the distance
 * at a pixel's centre into coverage and passes it to Blend. Rect and VerticalGradient skip that
 * path and write whole pixels through Set. Later shapes paint over earlier ones, so the order of
 * calls decides what shows.
 */
#include "art/PixelCanvas.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace NALVEX::Gumbrawl {

namespace {

// Distance from p to the segment a–b.
float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
  const glm::vec2 ab = b - a;
  // A segment whose ends coincide has no direction to project on. Taking 0 avoids the division by
  // zero and leaves the distance to a, so such a Line becomes a round dot.
  const float along = glm::dot(ab, ab) > 0.f ? std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.f, 1.f) : 0.f;
  return glm::length(p - (a + ab * along));
}

}  // namespace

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

void PixelCanvas::Blend(int x, int y, platform::Color32 color, float coverage) {
  if (coverage <= 0.f || x < 0 || y < 0 || x >= width || y >= height) return;
  platform::Color32& dst = pixels[static_cast<std::size_t>(y * width + x)];
  // Full coverage replaces the pixel, alpha included, even when the colour is translucent; a clear
  // colour therefore erases.
  if (coverage >= 1.f) {
    dst = color;
    return;
  }
  // A mix weighted by alpha, so a colour half over a clear pixel keeps its hue at half alpha
  // instead of darkening towards the clear pixel's black.
  const float sa = color.a / 255.f * coverage, da = dst.a / 255.f * (1.f - coverage);
  const float a = sa + da;
  // Opaque white at coverage 0.5 over a clear pixel gives a = 0.5 and (255 * 0.5 + 0) / 0.5 = 255:
  // still white, with alpha 128. The test on a avoids dividing by zero when both sides are clear.
  const auto mix = [&](std::uint8_t s, std::uint8_t d) {
    return static_cast<std::uint8_t>(std::lround(a > 0.f ? (s * sa + d * da) / a : s));
  };
  dst = {mix(color.r, dst.r), mix(color.g, dst.g), mix(color.b, dst.b), static_cast<std::uint8_t>(std::lround(a * 255.f))};
}

template <class Distance>
void PixelCanvas::Fill(Distance distance, platform::Color32 color, glm::vec2 lo, glm::vec2 hi) {
  // A pixel is covered by about half a pixel either side of the edge's distance; the old
  // hard rule (centre inside) is where coverage crosses one half. Only pixels within a pixel
  // of the shape's bounds can be covered at all.
  const int x0 = std::max(0, static_cast<int>(std::floor(lo.x)) - 1), x1 = std::min(width, static_cast<int>(std::ceil(hi.x)) + 1);
  const int y0 = std::max(0, static_cast<int>(std::floor(lo.y)) - 1), y1 = std::min(height, static_cast<int>(std::ceil(hi.y)) + 1);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      // A centre 0.25 outside the edge gets coverage 0.25; from 0.5 outside nothing is painted,
      // and from 0.5 inside the pixel is replaced.
      const float d = distance(glm::vec2(x + 0.5f, y + 0.5f));
      Blend(x, y, color, std::clamp(0.5f - d, 0.f, 1.f));
    }
}

void PixelCanvas::Rect(int x0, int y0, int x1, int y1, platform::Color32 color) {
  // Clipping the loop bounds keeps a rectangle far larger than the surface from costing more than
  // its visible part.
  for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(width, x1); ++x) Set(x, y, color);
}

void PixelCanvas::RoundedRect(glm::vec2 min, glm::vec2 max, float radius, platform::Color32 color) {
  const glm::vec2 centre = (min + max) * 0.5f, half = (max - min) * 0.5f;
  // A radius above half the shorter side would turn the inner rectangle below inside out.
  radius = std::clamp(radius, 0.f, std::min(half.x, half.y));
  Fill(
      [&](glm::vec2 p) {
        // q is measured from the rectangle shrunk by the radius. The first term is the distance
        // outside it, the second the negative depth inside it; taking the radius off moves the
        // edge back out and rounds the corners.
        const glm::vec2 q = glm::abs(p - centre) - (half - radius);
        return glm::length(glm::max(q, 0.f)) + std::min(std::max(q.x, q.y), 0.f) - radius;
      },
      color, min, max);
}

void PixelCanvas::Disc(glm::vec2 center, float radius, platform::Color32 color) {
  Fill([&](glm::vec2 p) { return glm::length(p - center) - radius; }, color, center - radius, center + radius);
}

void PixelCanvas::Ring(glm::vec2 center, float inner, float outer, platform::Color32 color) {
  Fill(
      [&](glm::vec2 p) {
        const float d = glm::length(p - center);
        // The larger of the two distances keeps only what lies both inside the outer circle and
        // outside the inner one.
        return std::max(d - outer, inner - d);
      },
      color, center - outer, center + outer);
}

void PixelCanvas::Triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, platform::Color32 color) {
  const glm::vec2 points[] = {a, b, c};
  Polygon(points, color);
}

void PixelCanvas::Polygon(std::span<const glm::vec2> points, platform::Color32 color) {
  if (points.size() < 3) return;
  glm::vec2 lo = points[0], hi = points[0];
  for (const glm::vec2& p : points) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  Fill(
      [&](glm::vec2 p) {
        float nearest = std::numeric_limits<float>::max();
        bool inside = false;
        for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
          const glm::vec2 a = points[i], b = points[j];
          nearest = std::min(nearest, SegmentDistance(p, a, b));
          // Each edge crossed by a ray from p towards larger x flips the result. The strict
          // comparison on one side counts a shared corner once and skips level edges, whose height
          // would be a zero divisor.
          if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) inside = !inside;
        }
        return inside ? -nearest : nearest;
      },
      color, lo, hi);
}

void PixelCanvas::Line(glm::vec2 a, glm::vec2 b, float thickness, platform::Color32 color) {
  Fill([&](glm::vec2 p) { return SegmentDistance(p, a, b) - thickness * 0.5f; }, color,
       glm::min(a, b) - thickness * 0.5f, glm::max(a, b) + thickness * 0.5f);
}

void PixelCanvas::VerticalGradient(platform::Color32 bottom, platform::Color32 top) {
  for (int y = 0; y < height; ++y) {
    // A surface one row high has no span to divide by and takes the bottom colour.
    const float t = height > 1 ? static_cast<float>(y) / static_cast<float>(height - 1) : 0.f;
    const auto mix = [t](std::uint8_t lo, std::uint8_t hi) {
      return static_cast<std::uint8_t>(std::lround(lo + (hi - lo) * t));
    };
    Rect(0, y, width, y + 1, {mix(bottom.r, top.r), mix(bottom.g, top.g), mix(bottom.b, top.b), mix(bottom.a, top.a)});
  }
}

std::shared_ptr<const platform::Texture> PixelCanvas::ToTexture(std::string name, platform::Texture::Border border) const {
  return platform::Texture::Create(std::move(name), width, height, pixels, border);
}

}  // namespace NALVEX::Gumbrawl
