#pragma once
#include <cstdint>
#include <string_view>

namespace platform {

/// The id of an animation parameter (or state) name: the 32-bit FNV-1a hash of its bytes
/// (offset basis 2166136261, prime 16777619) read as a two's-complement int. The same on every
/// run, build and machine, and usable at compile time. Different names can share an id: an
/// AnimatorController whose parameter names collide is refused by an assert when it is built.
constexpr int AnimParamId(std::string_view name) {
  std::uint32_t hash = 2166136261u;
  for (const char c : name) {
    hash ^= static_cast<std::uint8_t>(c);
    hash *= 16777619u;
  }
  return static_cast<int>(hash);
}

}  // namespace platform
