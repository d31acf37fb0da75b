#include "platform/nav/NavCorridor.h"

#include <cmath>

namespace platform {

void NavCorridor::Reset(NavPolyRef ref, const glm::vec3& at) {
  pos = at;
  target = at;
  path.assign(1, ref);
  if (!ref) path.clear();
}

void NavCorridor::SetPath(const glm::vec3& end, std::span<const NavPolyRef> polys) {
  target = end;
  path.assign(polys.begin(), polys.end());
}

bool NavCorridor::MovePosition(const glm::vec3& wanted, const NavQuery& query) {
  if (path.empty()) return false;
  glm::vec3 result;
  if (!query.MoveAlongSurface(path.front(), pos, wanted, result, visited) || visited.empty()) return false;

  // The move crossed `visited` (first the old polygon underfoot, last the new one). The
  // corridor now starts at the last of them that it holds, walked back to the new polygon
  // underfoot: forwards this drops the polygons passed, pushed backwards or aside it gains
  // the ones the agent was pushed into.
  std::size_t inPath = path.size();
  std::size_t fromVisited = 0;
  for (std::size_t v = visited.size(); v-- > 0 && inPath == path.size();)
    for (std::size_t p = 0; p < path.size(); ++p)
      if (path[p] == visited[v]) {
        inPath = p;
        fromVisited = v;
        break;
      }
  if (inPath != path.size()) {
    merged.clear();
    for (std::size_t v = visited.size(); v-- > fromVisited;) merged.push_back(visited[v]);
    merged.insert(merged.end(), path.begin() + static_cast<std::ptrdiff_t>(inPath) + 1, path.end());
    path.swap(merged);
  }

  float height = pos.y;
  query.PolyHeight(path.front(), result, height);
  result.y = height;
  pos = result;
  return true;
}

bool NavCorridor::Corners(const NavQuery& query, int maxCorners, std::vector<glm::vec3>& corners) const {
  // One more than asked for: the first corner is where the agent stands.
  const bool toEnd = query.FindStraightPath(pos, target, path, maxCorners + 1, corners);
  std::size_t reached = 0;
  while (reached < corners.size() &&
         LengthAcross(corners[reached].x - pos.x, corners[reached].z - pos.z) <= kReachedCorner)
    ++reached;
  corners.erase(corners.begin(), corners.begin() + static_cast<std::ptrdiff_t>(reached));
  if (corners.size() > static_cast<std::size_t>(maxCorners)) {
    corners.resize(static_cast<std::size_t>(maxCorners));
    return false;
  }
  return toEnd && !corners.empty();
}

}  // namespace platform
