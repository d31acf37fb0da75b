#pragma once
// Internal to platform/nav: include only from .cpp files of this folder.
#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace platform {

/// Length across the ground plane. Not std::hypot: C libraries round it differently, and the
/// native and browser builds must walk alike (sqrt is exact everywhere).
inline float LengthAcross(float x, float z) { return std::sqrt(x * x + z * z); }

/// A polygon of the loaded mesh; 0 is none. Valid until the next Load or Clear.
using NavPolyRef = std::uint32_t;

/// How a path search ended.
struct NavSearchResult {
  bool ok = false;
  /// The search stopped short of the end polygon (it cannot be reached, or nodes ran out).
  bool partial = false;
  bool outOfNodes = false;
  /// The path had more polygons than there was room for.
  bool bufferTooSmall = false;
};

/// The few searches the agents and the mesh make, over one packed tile, with one filter (every
/// polygon carrying the walk flag). Two implementations with the same answers: the native one
/// on the Detour library, the browser one on the Detour the web front end loads beside the game
/// (see NavWeb.h). Main thread only: the searches share one set of search nodes.
class NavQuery {
 public:
  /// The flag every walkable polygon carries; the filter demands it.
  static constexpr unsigned short kWalkFlag = 1;

  NavQuery();
  ~NavQuery();
  NavQuery(const NavQuery&) = delete;
  NavQuery& operator=(const NavQuery&) = delete;

  /// Loads a packed tile (copied) with room for `maxSearchNodes` nodes per search. On failure
  /// the mesh loaded before stays and `error` says why.
  bool Load(std::span<const unsigned char> tile, int maxSearchNodes, std::string& error);
  bool Loaded() const;

  /// The polygon nearest `center` within the box of `halfExtents` and the closest point on it.
  NavPolyRef FindNearestPoly(const glm::vec3& center, const glm::vec3& halfExtents, glm::vec3& nearest) const;
  /// Polygons from `startRef` to `endRef` into `path` (resized to what was found, at most
  /// `maxPath`).
  NavSearchResult FindPath(NavPolyRef startRef, NavPolyRef endRef, const glm::vec3& start, const glm::vec3& end,
                           std::vector<NavPolyRef>& path, int maxPath) const;
  /// The point of polygon `ref` closest to `point`; false if `ref` is not a polygon.
  bool ClosestPointOnPoly(NavPolyRef ref, const glm::vec3& point, glm::vec3& closest) const;
  /// Corner points of the shortest way from `start` to `end` through `path`, start first, at
  /// most `maxCorners`. Returns whether the last corner is `end` itself (not cut short).
  bool FindStraightPath(const glm::vec3& start, const glm::vec3& end, std::span<const NavPolyRef> path,
                        int maxCorners, std::vector<glm::vec3>& corners) const;
  /// Slides from `start` on `startRef` towards `end` along the surface (height not adjusted):
  /// where it got, and the polygons crossed, the first `startRef` and the last the one under
  /// `result`. False if `startRef` is not a polygon.
  bool MoveAlongSurface(NavPolyRef startRef, const glm::vec3& start, const glm::vec3& end, glm::vec3& result,
                        std::vector<NavPolyRef>& visited) const;
  /// Height of polygon `ref`'s detail surface at (x, z) of `point`; false if not over it.
  bool PolyHeight(NavPolyRef ref, const glm::vec3& point, float& height) const;
  /// Walks a straight line from `start` on `startRef` towards `end`: the fraction of the way
  /// where a wall stopped it (above 1 if none did) and that wall's normal. False on a bad start.
  bool Raycast(NavPolyRef startRef, const glm::vec3& start, const glm::vec3& end, float& t, glm::vec3& normal) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl;
};

}  // namespace platform
