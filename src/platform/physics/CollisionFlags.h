#pragma once
#include <cstdint>

namespace platform {

/// Which parts of a movement capsule a move ran into; several may be set at once.
enum class CollisionFlags : std::uint8_t {
  None = 0,
  Sides = 1,  // a wall or a surface too steep to stand on
  Above = 2,  // a ceiling
  Below = 4,  // ground it can stand on (within its slope limit)
};

/// Union and intersection of flag sets.
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
  return static_cast<CollisionFlags>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) { return a = a | b; }
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
  return static_cast<CollisionFlags>(static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(b));
}
/// True if every flag of `wanted` is set in `flags`.
constexpr bool HasFlags(CollisionFlags flags, CollisionFlags wanted) {
  return (flags & wanted) == wanted && wanted != CollisionFlags::None;
}

}  // namespace platform
