#pragma once
#include <cstdint>
#include <string>

#include <glm/vec3.hpp>

#include "platform/nav/NavQuery.h"

// A fixed stream of random searches over a loaded mesh, written out bit for bit (floats as hex),
// so the native and the browser implementations can be compared on the very same tile. `box`
// bounds the random points; what each search found is tallied in `tally`.
struct NavQueryTally {
  int nearest = 0, paths = 0, partialPaths = 0, corners = 0, moves = 0, wallHits = 0, walks = 0;
};
std::string RunNavQueryScript(const platform::NavQuery& query, std::uint64_t seed, int count, const glm::vec3& boxMin,
                              const glm::vec3& boxMax, NavQueryTally& tally);
