#pragma once
#include <cstdint>

#include <glm/vec4.hpp>

namespace platform {

/// An RGBA colour with float channels in [0, 1].
using Color = glm::vec4;

/// The colour of 8-bit channels (each divided by 255).
constexpr Color ColorFromBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b,
                               std::uint8_t a = 255) {
  return Color(r / 255.f, g / 255.f, b / 255.f, a / 255.f);
}

}  // namespace platform
