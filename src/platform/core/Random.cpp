/*
 * Draws integers, floats and points from one process-wide generator state, which starts from seed
 * 0. All of them go through Next, so an added or removed draw shifts every later result.
 */
#include "platform/core/Random.h"

namespace platform {

namespace {
// xoshiro256** seeded through splitmix64: small, fast and well distributed.
struct State {
  std::uint64_t s[4];
};

std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

State MakeState(std::uint64_t seed) {
  State st{};
  // SplitMix advances seed through its reference, so the four words differ and are never all zero,
  // a state the generator could not leave.
  for (auto& v : st.s) v = SplitMix(seed);
  return st;
}

State& Current() {
  static State state = MakeState(0);
  return state;
}

std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::Seed(std::uint64_t seed) { Current() = MakeState(seed); }

std::uint64_t Random::Next() {
  auto& s = Current().s;
  const std::uint64_t result = Rotl(s[1] * 5, 7) * 9;
  const std::uint64_t t = s[1] << 17;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 45);
  return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
  // An empty range returns without using up a draw.
  if (maxExclusive <= minInclusive) return minInclusive;
  // The subtraction is done in 64 bits because INT_MIN to INT_MAX spans 4294967295, too much for
  // an int.
  const std::uint64_t span =
      static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  // Rejection keeps every value equally likely.
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  // With span 10 the limit is 18446744073709551610, so the few values from there up are drawn
  // again.
  std::uint64_t r;
  do r = Next();
  while (r >= limit);
  return static_cast<int>(minInclusive + static_cast<std::int64_t>(r % span));
}

float Random::Value() {
  // 24 random bits over 2^24 - 1 so both ends can come out.
  return static_cast<float>(Next() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * Value();
}

glm::vec3 Random::InsideUnitSphere() {
  for (;;) {
    glm::vec3 p(Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f));
    if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.f) return p;
  }
}

}  // namespace platform
