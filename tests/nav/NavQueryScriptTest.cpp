#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "NavQueryScript.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavQuery.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"

using namespace platform;

namespace {

// An arena with what the searches find hard: a wall with a gap, a raised deck reached by a
// ramp, a pillar turned off the axes and an island nothing connects to.
void AddCheckArena(NavMesh& nav) {
  nav.AddWalkableBox({0.f, -0.1f, 0.f}, {20.f, 0.2f, 20.f});
  nav.AddObstacleBox({0.f, 1.f, -4.f}, {0.4f, 2.f, 12.f});
  nav.AddObstacleBox({0.f, 1.f, 7.5f}, {0.4f, 2.f, 5.f});
  nav.AddWalkableBox({-6.f, 0.5f, 6.f}, {4.f, 1.f, 4.f});
  nav.AddWalkableBox({-6.f, 0.25f, 2.5f}, {2.f, 0.2f, 3.6f},
                     glm::angleAxis(-0.3f, glm::vec3(1.f, 0.f, 0.f)));
  nav.AddObstacleBox({5.f, 1.f, -5.f}, {1.5f, 2.f, 1.5f}, glm::angleAxis(0.6f, glm::vec3(0.f, 1.f, 0.f)));
  nav.AddWalkableBox({16.f, -0.1f, 0.f}, {3.f, 0.2f, 3.f});
}

}  // namespace

// The same tile and seed give the native searches' transcript that the browser's must match
// (scripts/nav-web-check compares them; with GUMBRAWL_NAV_CHECK_DIR set this writes the tile,
// the pipeline's input and the transcript there). Here: the stream is repeatable and reaches
// every kind of answer, and the pipeline's input packs again to the same tile.
TEST(NavQueryScript, RandomSearchesAreRepeatableAndReachEveryKindOfAnswer) {
  Engine engine(Engine::Def{});
  Scene& scene = engine.LoadScene("Check", [](Scene&) {});
  NavMesh& nav = scene.Service<NavMesh>();
  AddCheckArena(nav);
  const NavMeshBuildResult built = nav.Build();
  ASSERT_TRUE(built.ok) << built.error;

  NavQuery query;
  std::string error;
  ASSERT_TRUE(query.Load(nav.PackedTile(), nav.Settings().maxSearchNodes, error)) << error;
  const glm::vec3 lo{-11.f, -0.5f, -11.f}, hi{18.f, 2.f, 11.f};
  constexpr int kQueries = 3000;
  NavQueryTally tally, again;
  const std::string transcript = RunNavQueryScript(query, 7, kQueries, lo, hi, tally);
  EXPECT_EQ(RunNavQueryScript(query, 7, kQueries, lo, hi, again), transcript);

  EXPECT_GT(tally.nearest, kQueries / 3);
  EXPECT_GT(tally.paths, kQueries / 3);
  EXPECT_GT(tally.partialPaths, 20) << "the island and the deck's edges give partial paths";
  EXPECT_GT(tally.wallHits, kQueries / 10);
  EXPECT_GT(tally.moves, kQueries / 3);
  EXPECT_GT(tally.walks, kQueries / 30);

  // The pipeline's input survives its text form, and packs to the mesh the build made.
  const NavTileInputCopy input{MakeTileConfig(nav.Geometry(), nav.Settings()), nav.Geometry().Vertices(),
                               nav.Geometry().Indices(), TriangleAreas(nav.Geometry(), nav.Settings().agentMaxSlope)};
  NavTileInputCopy reread;
  ASSERT_TRUE(LoadNavTileInput(SaveNavTileInput(input), reread));
  NavTileOutput packed;
  ASSERT_TRUE(PackNavTile(reread.config, {reread.vertices, reread.indices, reread.areas}, packed)) << packed.failedStep;
  const auto packedByBuild = nav.PackedTile();
  EXPECT_TRUE(std::equal(packed.tile.begin(), packed.tile.end(), packedByBuild.begin(), packedByBuild.end()));

  if (const char* dir = std::getenv("GUMBRAWL_NAV_CHECK_DIR")) {
    std::ofstream(std::string(dir) + "/check.input", std::ios::binary) << SaveNavTileInput(input);
    const auto tile = nav.PackedTile();
    std::ofstream(std::string(dir) + "/check.tile", std::ios::binary)
        .write(reinterpret_cast<const char*>(tile.data()), static_cast<std::streamsize>(tile.size()));
    std::ofstream(std::string(dir) + "/native.txt", std::ios::binary) << transcript;
  }
}
