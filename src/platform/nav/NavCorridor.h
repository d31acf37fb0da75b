#pragma once
// Internal to platform/nav: include only from .cpp files of this folder.
#include <span>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/nav/NavQuery.h"

namespace platform {

/// Where an agent stands on the mesh and the polygons ahead of it to the end of its path,
/// kept on NavQuery's searches alone: moving along the surface trims the polygons walked past
/// (and adds any the agent was pushed back into), and the corners ahead are the straight path
/// through what is left. The first polygon is always the one underfoot.
class NavCorridor {
 public:
  /// Corners this close across to the agent are behind it already.
  static constexpr float kReachedCorner = 0.01f;

  /// Standing on `ref` at `pos` with no path: the corridor is that polygon, ending where it stands.
  void Reset(NavPolyRef ref, const glm::vec3& pos);
  /// Follows `polys` (the first the one underfoot) to `target` on the last of them.
  void SetPath(const glm::vec3& target, std::span<const NavPolyRef> polys);

  /// Slides towards `wanted` along the surface, onto the ground height of the polygon reached.
  /// False, changing nothing, if the polygon underfoot is no longer on the mesh.
  bool MovePosition(const glm::vec3& wanted, const NavQuery& query);

  /// Up to `maxCorners` corners ahead, nearest first, without the ones already reached;
  /// returns whether the last of them is the target.
  bool Corners(const NavQuery& query, int maxCorners, std::vector<glm::vec3>& corners) const;

  const glm::vec3& Position() const { return pos; }
  const glm::vec3& Target() const { return target; }
  NavPolyRef FirstPoly() const { return path.empty() ? 0 : path.front(); }
  std::span<const NavPolyRef> Path() const { return path; }

 private:
  glm::vec3 pos{0.f};
  glm::vec3 target{0.f};
  std::vector<NavPolyRef> path;
  std::vector<NavPolyRef> visited;  // within MovePosition
  std::vector<NavPolyRef> merged;   // within MovePosition
};

}  // namespace platform
