#pragma once
#include <cstdint>

#include <glm/vec3.hpp>

namespace platform {

/// The game's one random generator. Seed it once (`--seed`) and a headless run repeats
/// itself frame for frame. The algorithms are our own, so results do not depend on the
/// standard library that built the game.
class Random {
 public:
  /// Reseeds the generator; the same seed gives the same sequence on every machine.
  static void Seed(std::uint64_t seed);
  /// Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  /// Uniform float in [minInclusive, maxInclusive].
  static float Range(float minInclusive, float maxInclusive);
  /// Uniform float in [0, 1].
  static float Value();
  /// Uniform point inside the ball of radius 1 (boundary included).
  static glm::vec3 InsideUnitSphere();
  /// Next raw 64-bit output.
  static std::uint64_t Next();
};

}  // namespace platform
