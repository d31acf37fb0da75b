#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "SampleSceneFixture.h"
#include "data/LevelData.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavPath.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Transform.h"
#include "scenes/LevelEnvironment.h"

namespace {

using NALVEX::Gumbrawl::LevelData;
using NALVEX::Gumbrawl::LevelEnvironment;
using NALVEX::Gumbrawl::SampleScene;

// The game scene with every shipped arena switched on (they stand apart, so their colliders
// never meet), as if each were current.
class ArenaTest : public SampleSceneFixture {
 protected:
  void LoadArenas() {
    Load();
    for (int level = 0; level < kLevels; ++level) Object("Level" + std::to_string(level)).SetActive(true);
    Frames(1);
  }
  static LevelData::Level Data(int level) { return LevelData::LoadEmbedded().levels.at(static_cast<std::size_t>(level)); }
  static constexpr int kLevels = 4;
};

// What fighters bump into and what the navigation mesh walks round are one and the same:
// across every arena's ground, a point inside an obstacle's collider is off the mesh, and a
// point a margin clear of every collider is on it (the margin: the agents' radius of 0.3 and
// the mesh's cells).
TEST_F(ArenaTest, CollidersAndTheNavigationMeshAgreeOnEveryArena) {
  LoadArenas();
  for (int level = 0; level < kLevels; ++level) {
    const LevelData::Level data = Data(level);
    const glm::vec3 origin = LevelEnvironment::Origin(level);
    const platform::NavMesh& nav = scene->Service<platform::NavMesh>();
    const platform::LayerMask obstacles = platform::LayerMask::Of({SampleScene::kObstacleLayer});
    constexpr float kClear = 0.3f + 0.35f;
    int inside = 0, open = 0;
    for (float x = -data.ground.size.x / 2.f + 0.25f; x < data.ground.size.x / 2.f; x += 0.5f)
      for (float z = -data.ground.size.y / 2.f + 0.25f; z < data.ground.size.y / 2.f; z += 0.5f) {
        const glm::vec3 p = origin + glm::vec3(x, 0.f, z);
        // A point is blocked by what stands on the ground there, and clear when nothing is near
        // from the feet to the head (a punching bag hangs above the ground).
        const auto near = [&](float y, float radius) {
          return !platform::Physics::OverlapSphere(*scene, p + glm::vec3(0, y, 0), radius, obstacles).empty();
        };
        const bool blocked = near(0.2f, 0.01f);
        const bool clear = std::abs(x) < data.ground.size.x / 2.f - kClear &&
                           std::abs(z) < data.ground.size.y / 2.f - kClear && !near(0.2f, kClear) && !near(1.2f, kClear);
        // The nearest point of a polygon whose bounds reach the query box may lie well away.
        const std::optional<glm::vec3> nearest = nav.FindNearest(p, {0.05f, 0.3f, 0.05f});
        const bool onMesh = nearest && std::hypot(nearest->x - p.x, nearest->z - p.z) < 0.01f;
        if (blocked) {
          ++inside;
          EXPECT_FALSE(onMesh) << "level " << level << ": the mesh runs into a collider at " << x << ", " << z;
        } else if (clear) {
          ++open;
          EXPECT_TRUE(onMesh) << "level " << level << ": no mesh where nothing stands at " << x << ", " << z;
        }
      }
    EXPECT_GT(inside, 20) << "level " << level << " has obstacles on its ground";
    EXPECT_GT(open, 1500) << "level " << level << " keeps its fighting space open";
    // The colliders are exactly the level's obstacle list, in its order.
    const std::vector<LevelData::Box> boxes = data.Obstacles();
    std::vector<const platform::BoxCollider*> colliders;
    for (const char* group : {"Walls", "Props"})
      for (platform::Transform* child : Object("Level" + std::to_string(level) + "/" + group).GetTransform().Children())
        colliders.push_back(child->Object().GetComponent<platform::BoxCollider>());
    ASSERT_EQ(colliders.size(), boxes.size()) << "level " << level;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      ASSERT_NE(colliders[i], nullptr);
      EXPECT_EQ(colliders[i]->GetTransform().Position(), origin + boxes[i].center) << "level " << level << " obstacle " << i;
      EXPECT_EQ(colliders[i]->size, boxes[i].size) << "level " << level << " obstacle " << i;
    }
  }
}

// Every enemy can walk to the player's spawn point of its wave on every arena.
TEST_F(ArenaTest, EverySpawnPointReachesItsWavesPlayer) {
  Load();
  const platform::NavMesh& nav = scene->Service<platform::NavMesh>();
  for (int level = 0; level < kLevels; ++level) {
    const LevelData::Level data = Data(level);
    const glm::vec3 origin = LevelEnvironment::Origin(level);
    for (std::size_t w = 0; w < data.waves.size(); ++w)
      for (const LevelData::SpawnPoint& enemy : data.waves[w].enemySpawnPoints) {
        platform::NavPath path;
        EXPECT_TRUE(nav.CalculatePath(origin + enemy.position, origin + data.waves[w].playerSpawn.position, path))
            << "level " << level << " wave " << w << " from " << enemy.position.x << ", " << enemy.position.z;
      }
  }
}

// The rendered frame runs on two software threads: an arena is a few static meshes (the
// floor's colours, lit scenery, glowing scenery) of modest size, whatever the number of pieces,
// and its floor, most of the frame, samples no texture.
TEST_F(ArenaTest, EachArenaDrawsInAFewDrawCallsOfModestMeshes) {
  Load();
  for (int level = 0; level < kLevels; ++level) {
    std::size_t triangles = 0, renderers = 0;
    std::vector<const platform::Transform*> open{&Object("Level" + std::to_string(level)).GetTransform()};
    while (!open.empty()) {
      const platform::Transform* t = open.back();
      open.pop_back();
      for (const platform::Transform* child : t->Children())
        if (child->Object().Name() != "Boss") open.push_back(child);
      const auto* r = t->Object().GetComponent<platform::MeshRenderer>();
      if (!r) continue;
      ++renderers;
      triangles += r->mesh->TriangleCount();
      ASSERT_EQ(r->MaterialCount(), 1u);
      if (t->Parent() && t->Parent()->Object().Name() == "Ground") {
        EXPECT_EQ(r->SharedMaterial()->MainTexture(), nullptr) << t->Object().Name();
      }
    }
    EXPECT_LE(renderers, 8u) << "level " << level;
    EXPECT_LE(triangles, 15000u) << "level " << level;
    EXPECT_GT(triangles, 1000u) << "level " << level << " is more than a box room";
  }
}

}  // namespace
