#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/vec4.hpp>

namespace platform {

/// An RGBA colour with 8 bits a channel, as game data and textures hold colours.
/// ToFloat gives the float colour (glm::vec4, the same type as platform::Color of ui).
struct Color32 {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 255;

  /// Each channel divided by 255.
  constexpr glm::vec4 ToFloat() const { return {r / 255.f, g / 255.f, b / 255.f, a / 255.f}; }
  /// Float channels clamped to [0, 1] (NaN as 0) and rounded to the nearest step of 1/255.
  static Color32 FromFloat(const glm::vec4& c) {
    const auto q = [](float v) {
      if (!(v > 0.f)) return std::uint8_t{0};  // NaN reads as 0 too
      return static_cast<std::uint8_t>(std::lround(std::min(v, 1.f) * 255.f));
    };
    return {q(c.r), q(c.g), q(c.b), q(c.a)};
  }
  friend constexpr bool operator==(Color32, Color32) = default;
};

}  // namespace platform
