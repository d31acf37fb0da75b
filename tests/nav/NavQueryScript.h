#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/nav/NavQuery.h"
#include "platform/nav/NavTilePipeline.h"

// A fixed stream of random searches over a loaded mesh, written out bit for bit (floats as hex),
// so the native and the browser implementations can be compared on the very same tile. `box`
// bounds the random points; what each search found is tallied in `tally`.
struct NavQueryTally {
  int nearest = 0, paths = 0, partialPaths = 0, corners = 0, moves = 0, wallHits = 0, walks = 0;
};
std::string RunNavQueryScript(const platform::NavQuery& query, std::uint64_t seed, int count, const glm::vec3& boxMin,
                              const glm::vec3& boxMax, NavQueryTally& tally);

// The voxel pipeline's whole input as text (floats in hex, exact), so the browser's pipeline can
// pack the very tile the native one did.
struct NavTileInputCopy {
  platform::NavTileConfig config;
  std::vector<float> vertices;
  std::vector<int> indices;
  std::vector<unsigned char> areas;
};
std::string SaveNavTileInput(const NavTileInputCopy& input);
bool LoadNavTileInput(const std::string& text, NavTileInputCopy& input);
