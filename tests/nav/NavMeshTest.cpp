/*
 * Builds navigation meshes from boxes and checks the answers to nearest point, path and ray
 * queries against positions worked out by hand. The first tests share the walled arena of the
 * fixture, while the later ones make their own engine to measure a larger arena and to follow when
 * a packed mesh is reused or loaded from baked bytes. Geometry has to be added before a build, and
 * queries answer from the last build that succeeded. Tolerances allow for the voxel grid, which
 * rounds edges by a fraction of a metre.
 */
#include <algorithm>
#include <cmath>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "NavArena.h"
#include "platform/core/Log.h"
#include "platform/nav/NavPath.h"

using namespace platform;

namespace {

// The wall is 0.4 m thick, so its faces are 0.2 m either side of the centre. Height is ignored,
// and a point exactly on a side of the gap does not count as inside.
bool InsideWall(const glm::vec3& p) {
  const bool inWallX = std::fabs(p.x - NavArena::kWallX) < 0.2f;
  return inWallX && (p.z < NavArena::kGapMinZ || p.z > NavArena::kGapMaxZ);
}

}  // namespace

TEST_F(NavArena, BuildsTheArenaWithGroundHeightsOnTheFloor) {
  EXPECT_TRUE(nav->IsBuilt());
  EXPECT_GT(build.polygonCount, 0);
  EXPECT_EQ(nav->PolygonCount(), build.polygonCount);
  std::cout << "[ measured ] arena build " << build.buildMilliseconds << " ms, " << build.polygonCount
            << " polygons, grid " << build.gridWidth << " x " << build.gridDepth << "\n";

  // The floor's top is y = 0; a point of the mesh stands on it, not a voxel above it.
  const std::optional<glm::vec3> onFloor = nav->FindNearest({-5.f, 0.7f, -5.f});
  ASSERT_TRUE(onFloor);
  EXPECT_NEAR(onFloor->x, -5.f, 1e-3f);
  EXPECT_NEAR(onFloor->y, 0.f, 1e-3f);
  // Inside the wall there is no ground within a small box, but the wide default box finds
  // the ground beside the wall, an agent radius from its face.
  EXPECT_FALSE(nav->FindNearest({0.f, 0.f, -5.f}, {0.3f, 1.f, 0.3f}));
  const std::optional<glm::vec3> byWall = nav->FindNearest({0.f, 0.f, -5.f});
  ASSERT_TRUE(byWall);
  // Half the wall (0.2) plus the agent radius (0.5) puts the nearest ground at 0.7 from the centre
  // line. Either side is equally near, so the sign of x is left open.
  EXPECT_NEAR(std::fabs(byWall->x), 0.2f + 0.5f, 0.21f);
  EXPECT_FALSE(nav->FindNearest({0.f, 0.f, 40.f}));
}

TEST_F(NavArena, CompletePathGoesRoundTheWallThroughTheGap) {
  NavPath path;
  ASSERT_TRUE(nav->CalculatePath({-5.f, 0.f, -5.f}, {5.f, 0.f, -5.f}, path));
  EXPECT_EQ(path.Status(), NavPathStatus::Complete);
  const auto& corners = path.Corners();
  // A straight path has two corners, so a way round the wall needs at least one more.
  ASSERT_GE(corners.size(), 3u);
  EXPECT_NEAR(glm::distance(corners.front(), glm::vec3(-5.f, 0.f, -5.f)), 0.f, 1e-3f);
  EXPECT_NEAR(glm::distance(corners.back(), glm::vec3(5.f, 0.f, -5.f)), 0.f, 1e-3f);
  bool crossesInGap = false;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    EXPECT_FALSE(InsideWall(corners[i])) << "corner " << i;
    if (i == 0) continue;
    const glm::vec3 a = corners[i - 1], b = corners[i];
    // The product is negative when the two corners lie on opposite sides of the wall. The second
    // test catches a corner exactly on the centre line, where the product would be zero.
    if ((a.x - kWallX) * (b.x - kWallX) < 0.f || std::fabs(b.x - kWallX) < 1e-3f) {
      // Finds where the segment meets the centre line. From (-0.7, 2.5) to (0.7, 2.5), t is 0.7 /
      // 1.4 = 0.5 and z is 2.5, inside the accepted 2.4 to 4.6. A segment running along the wall
      // would divide by zero, so it takes its first corner instead.
      const float t = std::fabs(b.x - a.x) < 1e-6f ? 0.f : (kWallX - a.x) / (b.x - a.x);
      const float z = a.z + t * (b.z - a.z);
      // The mesh stays an agent radius clear of the gap's sides.
      crossesInGap = crossesInGap || (z >= kGapMinZ + 0.4f && z <= kGapMaxZ - 0.4f);
    }
  }
  EXPECT_TRUE(crossesInGap);
  // The shortest way keeps an agent radius (0.5) from the wall's end: up to (-0.7, 2.5),
  // across to (0.7, 2.5) and down, give or take the voxels' rounding of that corner.
  EXPECT_NEAR(path.Length(), 2.f * std::hypot(4.3f, 7.5f) + 1.4f, 0.35f);
}

TEST_F(NavArena, TargetsThatCannotBeReachedAreNotComplete) {
  struct Case {
    std::string what;
    glm::vec3 target;
    NavPathStatus status;
  };
  // How far the target is from usable ground decides the status. At x = -0.3 the mesh edge at -0.7
  // is only 0.4 m away and the path still counts as complete. From 11.5 to the mesh edge at 9.5 it
  // is 2 m, which is partial. With no ground in reach at all there is no path.
  const std::vector<Case> cases = {
      {"by the wall, inside the band the mesh keeps clear", {-0.3f, 0.f, -5.f}, NavPathStatus::Complete},
      {"on the island nothing connects to", {16.f, 0.f, 0.f}, NavPathStatus::Partial},
      {"1.5 m beyond the floor's edge", {11.5f, 0.f, -5.f}, NavPathStatus::Partial},
      {"on top of the wall", {-0.f, 2.f, -5.f}, NavPathStatus::Partial},
      {"far away from any ground", {0.f, 0.f, 40.f}, NavPathStatus::Invalid},
      {"far above the floor", {-5.f, 9.f, -5.f}, NavPathStatus::Invalid},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NavPath path;
    // The return value is true for a complete path only. A partial one returns false but still
    // fills in corners, so callers that can use it must look at the status.
    EXPECT_EQ(nav->CalculatePath({-5.f, 0.f, -5.f}, c.target, path), c.status == NavPathStatus::Complete);
    EXPECT_EQ(path.Status(), c.status);
    EXPECT_EQ(path.Corners().empty(), c.status == NavPathStatus::Invalid);
  }

  // A partial path ends at the reachable point nearest the island: the floor's east edge.
  NavPath toIsland;
  // The result is false by design here, since the island cannot be reached. The corners are what
  // matters.
  nav->CalculatePath({-5.f, 0.f, -5.f}, {16.f, 0.f, 0.f}, toIsland);
  ASSERT_FALSE(toIsland.Corners().empty());
  EXPECT_NEAR(toIsland.Corners().back().x, 10.f - 0.5f, 0.25f);
}

TEST_F(NavArena, PathObjectIsReusedAndClearedByAFailedQuery) {
  NavPath path;
  ASSERT_TRUE(nav->CalculatePath({-5.f, 0.f, -5.f}, {5.f, 0.f, -5.f}, path));
  const std::size_t before = path.Corners().size();
  // The same path object is used again, so corners left over from the longer route would push the
  // count above two.
  EXPECT_TRUE(nav->CalculatePath({-5.f, 0.f, -5.f}, {-5.f, 0.f, 5.f}, path));
  EXPECT_EQ(path.Corners().size(), 2u) << "straight in the open, not " << before << " corners";
  // Now the start is off the mesh. The earlier path must be cleared, or a caller could go on
  // walking an old route.
  EXPECT_FALSE(nav->CalculatePath({0.f, 0.f, 40.f}, {-5.f, 0.f, 5.f}, path));
  EXPECT_EQ(path.Status(), NavPathStatus::Invalid);
  EXPECT_TRUE(path.Corners().empty());
}

TEST_F(NavArena, RaycastStopsAtTheWallAndPassesTheGap) {
  NavHit hit;
  // True means the ray was blocked, the opposite sense to a path query that succeeded.
  EXPECT_TRUE(nav->Raycast({-5.f, 0.f, -5.f}, {5.f, 0.f, -5.f}, hit));
  EXPECT_TRUE(hit.hit);
  EXPECT_NEAR(hit.position.x, -0.7f, 0.21f);
  EXPECT_NEAR(hit.position.y, 0.f, 1e-3f);
  // The ray runs along x from -5, so the distance is simply the difference in x, about 4.3 for a
  // stop at -0.7.
  EXPECT_NEAR(hit.distance, hit.position.x + 5.f, 1e-3f);
  EXPECT_NEAR(hit.normal.x, -1.f, 1e-3f);

  // z = 3.5 is the middle of the gap. The hit record is reused, so the earlier hit has to be
  // overwritten, and an unblocked ray reports its target as the position.
  EXPECT_FALSE(nav->Raycast({-5.f, 0.f, 3.5f}, {5.f, 0.f, 3.5f}, hit));
  EXPECT_FALSE(hit.hit);
  EXPECT_NEAR(glm::distance(hit.position, glm::vec3(5.f, 0.f, 3.5f)), 0.f, 1e-3f);
}

TEST_F(NavArena, FailedBuildsSayWhatFailedAndKeepTheMeshInUse) {
  struct Case {
    std::string what;
    bool clearGeometry;
    bool onlyObstacles;
    void (*tweak)(NavMeshBuildSettings&);
    std::string message;
  };
  // Each case breaks one thing, so the message can be tied to it. A 0.001 m cell would need 20,000
  // cells across the 20 m floor alone, and a radius of 11 m is more than half the floor's width,
  // so no ground is left to stand on.
  const std::vector<Case> cases = {
      {"no geometry", true, false, [](NavMeshBuildSettings&) {}, "no input geometry"},
      {"nothing walkable", true, true, [](NavMeshBuildSettings&) {}, "no walkable ground"},
      {"zero cell size", false, false, [](NavMeshBuildSettings& s) { s.cellSize = 0.f; }, "cellSize"},
      {"slope over 90", false, false, [](NavMeshBuildSettings& s) { s.agentMaxSlope = 120.f; }, "agentMaxSlope"},
      {"grid too large", false, false, [](NavMeshBuildSettings& s) { s.cellSize = 0.001f; }, "raise cellSize"},
      {"agent wider than the floor", false, false, [](NavMeshBuildSettings& s) { s.agentRadius = 11.f; },
       "no walkable ground"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The same scene service that `nav` points to, so a failed build here could damage the mesh
    // the path query below relies on.
    NavMesh& other = scene->Service<NavMesh>();
    if (c.clearGeometry) other.ClearGeometry();
    if (c.onlyObstacles) other.AddObstacleBox({0.f, 0.5f, 0.f}, {4.f, 1.f, 4.f});
    NavMeshBuildSettings settings;
    c.tweak(settings);
    LogCapture log;
    const NavMeshBuildResult result = other.Build(settings);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find(c.message), std::string::npos) << result.error;
    EXPECT_TRUE(log.Contains(c.message));
    // The arena's mesh still answers.
    NavPath path;
    EXPECT_TRUE(nav->CalculatePath({-5.f, 0.f, -5.f}, {5.f, 0.f, -5.f}, path));
    if (c.clearGeometry) {
      // The next cases need the arena's shapes back, or they would fail for lack of geometry and
      // not for their setting. Clearing first drops the lone obstacle of the second case.
      other.ClearGeometry();
      AddArenaGeometry();
    }
  }
}

// The size of arena a level uses: 30 x 30 m with walls round it and a few pillars.
TEST(NavMeshBuild, ThirtyMetreArenaBuildsInMilliseconds) {
  Engine engine(Engine::Def{});
  Scene& scene = engine.LoadScene("Arena", [](Scene&) {});
  NavMesh& mesh = scene.Service<NavMesh>();
  mesh.AddWalkableBox({0.f, -0.25f, 0.f}, {30.f, 0.5f, 30.f});
  // Each pass adds one wall across x and one across z, so two passes close all four sides.
  for (float side : {-1.f, 1.f}) {
    mesh.AddObstacleBox({side * 15.f, 1.f, 0.f}, {0.5f, 2.f, 30.f});
    mesh.AddObstacleBox({0.f, 1.f, side * 15.f}, {30.f, 2.f, 0.5f});
  }
  // Six pillars stand 4 m apart from x = -10 to 10, alternating between z = -4 and 4. Each is
  // turned 0.3 rad further than the last, so most edges do not line up with the grid.
  for (int i = 0; i < 6; ++i)
    mesh.AddObstacleBox({-10.f + 4.f * static_cast<float>(i), 1.5f, (i % 2) ? 4.f : -4.f}, {1.f, 3.f, 1.f},
                        glm::angleAxis(0.3f * static_cast<float>(i), glm::vec3(0.f, 1.f, 0.f)));
  const NavMeshBuildResult result = mesh.Build();
  ASSERT_TRUE(result.ok) << result.error;
  // Build time is printed and not asserted, since it depends on the machine.
  std::cout << "[ measured ] 30 m arena build " << result.buildMilliseconds << " ms, " << result.polygonCount
            << " polygons\n";
  NavPath path;
  EXPECT_TRUE(mesh.CalculatePath({-13.f, 0.f, -13.f}, {13.f, 0.f, 13.f}, path));
}

// The game builds the same scene each time it leaves the menu: the second build of one input
// reuses the first one's packed mesh, and walks exactly as a fresh build does.
TEST(NavMeshBuild, TheSameInputReusesItsMeshAndAnyChangeBuildsAfresh) {
  Engine engine(Engine::Def{});
  struct Built {
    NavMeshBuildResult result;
    std::vector<glm::vec3> corners;
    std::optional<glm::vec3> nearest;
  };
  // Loads the scene again and adds its shapes from nothing each time, so a reused mesh must have
  // been kept outside the scene.
  const auto build = [&](float pillarX, float agentRadius) {
    Scene& scene = engine.LoadScene("Arena", [](Scene&) {});
    NavMesh& mesh = scene.Service<NavMesh>();
    mesh.AddWalkableBox({0.f, -0.25f, 0.f}, {24.f, 0.5f, 24.f});
    mesh.AddObstacleBox({pillarX, 1.f, 0.f}, {2.f, 2.f, 8.f}, glm::angleAxis(0.4f, glm::vec3(0.f, 1.f, 0.f)));
    NavMeshBuildSettings settings;
    settings.agentRadius = agentRadius;
    // Values in braces are evaluated from left to right, so the build is finished before the
    // nearest point is asked for. The corners start empty and are filled in below.
    Built b{mesh.Build(settings), {}, mesh.FindNearest({pillarX + 1.2f, 0.f, 0.f})};
    NavPath path;
    EXPECT_TRUE(mesh.CalculatePath({-10.f, 0.f, 0.5f}, {10.f, 0.f, -0.5f}, path));
    b.corners = path.Corners();
    return b;
  };
  // Inputs no other test builds, so the first build of each is fresh.
  const Built first = build(0.37f, 0.45f);
  const Built again = build(0.37f, 0.45f);
  const Built moved = build(0.41f, 0.45f);
  const Built wider = build(0.37f, 0.65f);
  ASSERT_TRUE(first.result && again.result && moved.result && wider.result);
  EXPECT_FALSE(first.result.reused);
  EXPECT_TRUE(again.result.reused);
  EXPECT_FALSE(moved.result.reused) << "an obstacle moved";
  EXPECT_FALSE(wider.result.reused) << "a setting changed";
  EXPECT_EQ(again.result.polygonCount, first.result.polygonCount);
  EXPECT_EQ(again.result.gridWidth, first.result.gridWidth);
  // Compared exactly, without a tolerance, because a reused mesh should give the very same
  // numbers.
  EXPECT_EQ(again.corners, first.corners);
  EXPECT_EQ(again.nearest, first.nearest);
  EXPECT_NE(wider.corners, first.corners) << "the wider agent keeps further from the pillar";
}

// A mesh baked in one process and offered in another loads as those bytes (no voxelising),
// and a file that cannot be used costs nothing but the build.
TEST(NavMeshBuild, BakedMeshesLoadWhenTheirInputMatchesAndBadFilesBuildAsEver) {
  Engine engine(Engine::Def{});
  // Inputs no other test builds, so only an offered file can make a first build reused.
  const auto fill = [](NavMesh& mesh, float pillarZ) {
    mesh.AddWalkableBox({0.f, -0.25f, 0.f}, {18.f, 0.5f, 18.f});
    mesh.AddObstacleBox({0.f, 1.f, pillarZ}, {1.5f, 2.f, 9.f}, glm::angleAxis(0.7f, glm::vec3(0.f, 1.f, 0.f)));
  };
  NavMeshBuildSettings settings;
  settings.agentRadius = 0.35f;
  // Bakes in a newly loaded scene, so the check that nothing is built tests the bake alone and not
  // an earlier build.
  const auto bake = [&](float pillarZ) {
    NavMesh& mesh = engine.LoadScene("Bake", [](Scene&) {}).Service<NavMesh>();
    fill(mesh, pillarZ);
    std::vector<unsigned char> file;
    EXPECT_TRUE(mesh.Bake(settings, file));
    EXPECT_FALSE(mesh.IsBuilt()) << "baking leaves the mesh in use alone";
    return file;
  };
  const auto build = [&](float pillarZ) {
    NavMesh& mesh = engine.LoadScene("Arena", [](Scene&) {}).Service<NavMesh>();
    fill(mesh, pillarZ);
    const NavMeshBuildResult result = mesh.Build(settings);
    NavPath path;
    EXPECT_TRUE(mesh.CalculatePath({-8.f, 0.f, 1.f}, {8.f, 0.f, -1.f}, path));
    return result;
  };
  const std::vector<unsigned char> good = bake(0.29f);
  const std::vector<unsigned char> other = bake(0.31f);
  // Baking has to be repeatable, or a file made in one run could not be compared with another.
  EXPECT_EQ(bake(0.29f), good) << "the same input bakes the same bytes";
  EXPECT_NE(other, good);

  // Damages a copy of the second file by overwriting the bytes from `from` up to, but not
  // including, `to`.
  const auto changed = [&](std::size_t from, std::size_t to, unsigned char value) {
    std::vector<unsigned char> b = other;
    std::fill(b.begin() + static_cast<std::ptrdiff_t>(from), b.begin() + static_cast<std::ptrdiff_t>(to), value);
    return b;
  };
  struct Bad {
    const char* what;
    std::vector<unsigned char> bytes;
    const char* error;  // empty: read, and dropped when Detour refuses it at the build
  };
  // The damaged files that hold any bytes all come from the 0.31 input. The build of that input
  // afterwards would pick one up if it had been accepted.
  const std::vector<Bad> bad = {
      {"empty", {}, "shorter than its header"},
      {"cut in the header", {other.begin(), other.begin() + 20}, "shorter than its header"},
      {"cut in the tile", {other.begin(), other.end() - 1}, "the file holds"},
      {"not ours", changed(0, 1, 'X'), "wrong magic"},
      {"a later format", changed(8, 9, 9), "format 9"},
      {"no polygons", changed(20, 24, 0), "counts out of range"},
      {"a tile Detour refuses", changed(36, 44, 0xAB), ""},
  };
  for (const Bad& b : bad) {
    const std::string error = NavMesh::OfferBaked(b.bytes);
    EXPECT_NE(error.find(b.error), std::string::npos) << b.what << ": " << error;
    // An empty expected text is found in any message, so this line makes sure that such a file was
    // really taken without an error.
    EXPECT_EQ(error.empty(), *b.error == '\0') << b.what << ": " << error;
  }
  // This input was baked above as well, so a fresh build also shows that baking by itself leaves
  // nothing to reuse.
  const NavMeshBuildResult afresh = build(0.31f);
  EXPECT_TRUE(afresh.ok) << afresh.error;
  EXPECT_FALSE(afresh.reused);

  ASSERT_EQ(NavMesh::OfferBaked(good), "");
  // No build of this input came before, so reuse can only come from the file just offered.
  const NavMeshBuildResult loaded = build(0.29f);
  EXPECT_TRUE(loaded.ok) << loaded.error;
  EXPECT_TRUE(loaded.reused);
  EXPECT_GT(loaded.polygonCount, 0);
}
