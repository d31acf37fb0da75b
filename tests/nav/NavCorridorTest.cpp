#include <string>
#include <vector>

#include "NavArena.h"
#include "platform/nav/NavCorridor.h"
#include "platform/nav/NavQuery.h"

using namespace platform;

namespace {

// A walker on the arena's mesh with its own corridor, moved by hand.
class CorridorWalk : public NavArena {
 protected:
  void SetUp() override {
    NavArena::SetUp();
    std::string error;
    ASSERT_TRUE(query.Load(nav->PackedTile(), nav->Settings().maxSearchNodes, error)) << error;
  }

  NavPolyRef Nearest(const glm::vec3& p, glm::vec3& on) const { return query.FindNearestPoly(p, {2.f, 4.f, 2.f}, on); }

  // A corridor from `from` along the searched path to `to`.
  NavCorridor Plan(const glm::vec3& from, const glm::vec3& to) const {
    glm::vec3 start, end;
    const NavPolyRef a = Nearest(from, start), b = Nearest(to, end);
    std::vector<NavPolyRef> polys;
    EXPECT_TRUE(query.FindPath(a, b, start, end, polys, 256).ok);
    NavCorridor corridor;
    corridor.Reset(a, start);
    corridor.SetPath(end, polys);
    return corridor;
  }

  NavQuery query;
};

}  // namespace

// Walking the corridor through the gap in the wall, with shoves off the way now and then
// (backwards, sideways, across a polygon edge), the polygon underfoot stays the first of the
// corridor, the corridor still ends at the target's polygon, and the corners lead there.
TEST_F(CorridorWalk, ShovesOffTheWayKeepTheCorridorLeadingToItsEnd) {
  struct Case {
    std::string what;
    glm::vec3 shove;
  };
  const std::vector<Case> cases = {
      {"no shove", {0.f, 0.f, 0.f}},
      {"backwards along the way", {-1.2f, 0.f, -1.2f}},
      {"sideways", {1.5f, 0.f, -1.5f}},
      {"into the wall", {2.f, 0.f, 0.f}},
  };
  const glm::vec3 from{-5.f, 0.f, -5.f}, to{5.f, 0.f, -5.f};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NavCorridor corridor = Plan(from, to);
    const NavPolyRef endPoly = corridor.Path().back();
    std::vector<glm::vec3> corners;
    bool arrived = false;
    for (int step = 0; step < 2000 && !arrived; ++step) {
      const bool toEnd = corridor.Corners(query, 4, corners);
      if (corners.empty()) {
        arrived = true;
        break;
      }
      EXPECT_FALSE(toEnd && corners.size() > 4u);
      glm::vec3 dir = corners.front() - corridor.Position();
      dir.y = 0.f;
      const float length = LengthAcross(dir.x, dir.z);
      glm::vec3 next = corridor.Position() + (length > 0.1f ? dir * (0.1f / length) : dir);
      if (step % 40 == 12) next += c.shove;
      ASSERT_TRUE(corridor.MovePosition(next, query));
      // Over the first polygon (on a shared edge the nearest search may name its neighbour).
      glm::vec3 on;
      ASSERT_TRUE(query.ClosestPointOnPoly(corridor.FirstPoly(), corridor.Position(), on));
      ASSERT_LE(LengthAcross(on.x - corridor.Position().x, on.z - corridor.Position().z), 1e-4f) << "step " << step;
      ASSERT_EQ(corridor.Path().back(), endPoly) << "step " << step;
      EXPECT_NEAR(corridor.Position().y, 0.1f, 0.11f) << "on the mesh, which sits a voxel above the floor";
    }
    EXPECT_TRUE(arrived);
    EXPECT_LE(LengthAcross(corridor.Position().x - to.x, corridor.Position().z - to.z), NavCorridor::kReachedCorner);
    EXPECT_EQ(corridor.Path().size(), 1u) << "only the target's polygon is left";
  }
}

// Corners come nearest first, without the ones already reached, and say when the last is the end.
TEST_F(CorridorWalk, CornersAreCutToWhatIsAsked) {
  NavCorridor corridor = Plan({-5.f, 0.f, -5.f}, {5.f, 0.f, -5.f});
  std::vector<glm::vec3> all, first;
  ASSERT_TRUE(corridor.Corners(query, 16, all));
  ASSERT_GE(all.size(), 3u) << "round the wall's end and back down";
  EXPECT_GT(LengthAcross(all.front().x + 5.f, all.front().z + 5.f), NavCorridor::kReachedCorner);
  EXPECT_FALSE(corridor.Corners(query, 1, first));
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first.front(), all.front());

  // A corridor that is only the polygon underfoot ends where it stands: nothing ahead.
  NavCorridor still;
  glm::vec3 on;
  still.Reset(Nearest({-5.f, 0.f, -5.f}, on), on);
  EXPECT_FALSE(still.Corners(query, 4, all));
  EXPECT_TRUE(all.empty());
}
