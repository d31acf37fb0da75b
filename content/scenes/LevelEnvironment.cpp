/*
 * Turns one level's data into an inactive tree of scene objects plus boxes in the shared
 * navigation mesh, and returns the record that refers to them. The build runs from the root down:
 * sky and sun, floor, colliders, merged scenery, then the waves with their spawn points. Physics
 * and drawing are kept apart: the objects with box colliders have no renderer, and the drawn
 * meshes have no collider. Objects are placed relative to the level's root, while navigation boxes
 * are given in world space, so the level's origin is added to each of those by hand.
 */
#include "scenes/LevelEnvironment.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "art/ArenaArt.h"
#include "art/OutfitArt.h"
#include "art/StaticBatch.h"
#include "combat/EnemyController.h"
#include "fighters/FighterFactory.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/Scene.h"

namespace NALVEX::Gumbrawl {

namespace {

// How thick the ground slab is below y = 0 (its collider and its navigation box).
constexpr float kGroundThickness = 0.2f;
// Bosses stand a head taller than ordinary enemies.
constexpr float kBossScale = 1.2f;

// An obstacle's collider: the scenery draws it.
void Blocker(platform::Scene& scene, const std::string& name, platform::Transform& parent, const LevelData::Box& box,
             int layer) {
  // The object is never turned, so the collider stays aligned with the axes, like the obstacle box
  // Build gives the navigation mesh, which takes no rotation either.
  platform::SceneObject& o = scene.CreateObject(name, &parent);
  o.SetLayer(layer);
  o.GetTransform().SetLocalPosition(box.center);
  o.AddComponent<platform::BoxCollider>().size = box.size;
}

// Draws a whole batch as one object with one mesh and one material. The colours come from the
// palette texture, so differently coloured pieces need no materials of their own.
void Scenery(platform::Scene& scene, const std::string& name, platform::Transform& parent, const StaticBatch& batch,
             std::string_view shader) {
  // A level without glowing pieces, for example, gets no "Glow" object at all.
  if (batch.Empty()) return;
  platform::SceneObject& o = scene.CreateObject(name, &parent);
  auto& renderer = o.AddComponent<platform::MeshRenderer>();
  renderer.mesh = batch.BuildMesh(name);
  auto material = std::make_shared<platform::Material>(name, std::string(shader));
  material->SetMainTexture(batch.BuildPalette(name + "Palette"));
  // Each piece is one palette cell: read at the corners, not at every pixel.
  material->SetFloat(platform::Material::kPerVertexTextureProperty, 1.f);
  renderer.SetSharedMaterials({material});
}

// A spawn point is an empty object: just its position and its turn about the vertical axis carry
// meaning.
platform::SceneObject& Point(platform::Scene& scene, const std::string& name, platform::Transform& parent,
                             const LevelData::SpawnPoint& spawn) {
  platform::SceneObject& o = scene.CreateObject(name, &parent);
  o.GetTransform().SetLocalPosition(spawn.position);
  o.GetTransform().SetLocalEulerAngles({0.f, spawn.yaw, 0.f});
  return o;
}

// The sky and the ambient light follow the current level: its root
// is active only while it is current. The first level wakes with the scene, maybe before the
// camera does, so its first frame looks again.
class LevelSky : public platform::Component {
 public:
  LevelSky(platform::Color32 color, platform::Color32 ambient) : color(color), ambient(ambient) {}
  platform::Color32 color;
  platform::Color32 ambient;

 protected:
  void OnEnable() override { Apply(); }
  void OnStart() override { Apply(); }

 private:
  void Apply() {
    // Without a camera the sky colour is skipped, but the ambient light is still set. Nothing is
    // put back when a level goes inactive; the next one to wake overwrites both.
    if (platform::Camera* camera = platform::Camera::Main(GetScene())) camera->clearColor = color.ToFloat();
    platform::RenderSettings::Of(GetScene()).ambientLight = ambient.ToFloat();
  }
};

}  // namespace

glm::vec3 LevelEnvironment::Origin(int index) { return {LevelData::kLevelSpacing * static_cast<float>(index), 0.f, 0.f}; }

Level LevelEnvironment::Build(platform::Scene& scene, const LevelData::Level& data, int index, const Layers& layers,
                              platform::NavMesh& navMesh) {
  const glm::vec3 origin = Origin(index);
  platform::SceneObject& root = scene.CreateObject("Level" + std::to_string(index));
  root.GetTransform().SetPosition(origin);
  // Only the current level is ever active; the match controller switches it on. Built inactive,
  // so nothing in it (colliders, the boss's agent) starts before the scene does.
  root.SetActive(false);
  root.AddComponent<LevelSky>(data.sky, data.ambient);
  platform::Transform& r = root.GetTransform();

  platform::SceneObject& sunObject = scene.CreateObject("Sun", &r);
  // Only the direction matters, so the target is one step along it from wherever the sun stands. A
  // sun shining straight down, (0, -1, 0), is parallel to the usual up vector and would leave the
  // roll undefined, so +z serves as up there.
  sunObject.GetTransform().LookAt(sunObject.GetTransform().Position() + data.sun.direction,
                                  std::abs(data.sun.direction.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0));
  auto& sun = sunObject.AddComponent<platform::Light>();
  sun.color = data.sun.color.ToFloat();
  sun.intensity = data.sun.intensity;

  platform::SceneObject& ground = scene.CreateObject("Ground", &r);
  ground.SetLayer(layers.ground);
  for (ArenaArt::FloorLayer& layer : ArenaArt::Floor("Floor", data.ground)) {
    platform::SceneObject& part = scene.CreateObject(layer.mesh->Name(), &ground.GetTransform());
    auto& renderer = part.AddComponent<platform::MeshRenderer>();
    // The mesh is moved out of the layer, so from here on its name has to be read through the
    // renderer.
    renderer.mesh = std::move(layer.mesh);
    auto material = std::make_shared<platform::Material>(renderer.mesh->Name());
    material->color = layer.color.ToFloat();
    material->SetFloat(platform::Material::kGroundProperty, 1.f);
    renderer.SetSharedMaterials({material});
  }
  auto& groundCollider = ground.AddComponent<platform::BoxCollider>();
  groundCollider.size = {data.ground.size.x, kGroundThickness, data.ground.size.y};
  // Half the thickness down puts the top face exactly at y = 0: with 0.2 the slab spans -0.2 to 0.
  groundCollider.center = {0.f, -kGroundThickness / 2.f, 0.f};
  navMesh.AddWalkableBox(origin + glm::vec3(0.f, -kGroundThickness / 2.f, 0.f),
                         {data.ground.size.x, kGroundThickness, data.ground.size.y});

  // Colliders and navigation obstacles come from the one list, so they match exactly; what
  // is drawn is merged into two meshes (lit and glowing), one draw call each.
  platform::SceneObject& walls = scene.CreateObject("Walls", &r);
  platform::SceneObject& props = scene.CreateObject("Props", &r);
  // The loop relies on walls coming first in this list, then props in their own order. With 4
  // walls, entry 5 is props[1], and its name ends in 1; the index keeps props of the same name
  // apart.
  const std::vector<LevelData::Box> obstacles = data.Obstacles();
  for (std::size_t i = 0; i < obstacles.size(); ++i) {
    const bool wall = i < data.walls.size();
    const std::string name = wall ? "Wall" + std::to_string(i) : data.props[i - data.walls.size()].name + std::to_string(i - data.walls.size());
    Blocker(scene, name, (wall ? walls : props).GetTransform(), obstacles[i], layers.obstacle);
    navMesh.AddObstacleBox(origin + obstacles[i].center, obstacles[i].size);
  }
  StaticBatch lit, glow;
  // The quaternion constructor takes w first, so this is no rotation. Walls and props are drawn
  // with it to match their unturned colliders.
  const glm::quat still(1.f, 0.f, 0.f, 0.f);
  for (const LevelData::Box& box : data.walls) lit.Add(LevelData::Shape::Box, box.center, box.size, still, box.color);
  for (const LevelData::Prop& prop : data.props)
    (prop.glow ? glow : lit).Add(prop.shape, prop.box.center, prop.box.size, still, prop.box.color);
  // Decor may be turned, since it gets neither a collider nor a navigation obstacle.
  for (const LevelData::Decor& piece : data.decor)
    (piece.glow ? glow : lit).Add(piece.shape, piece.box.center, piece.box.size, piece.Rotation(), piece.box.color);
  Scenery(scene, "Scenery", r, lit, platform::Material::kDefaultShader);
  Scenery(scene, "Glow", r, glow, "unlit");

  Level level;
  level.levelName = data.name;
  level.sunLight = sun;
  level.levelObject = root;
  const Outfit bossOutfit = OutfitArt::Boss(data.boss.index);
  for (std::size_t w = 0; w < data.waves.size(); ++w) {
    const LevelData::Wave& waveData = data.waves[w];
    // The last wave is the boss wave: of three, the one with w = 2.
    const bool bossWave = w + 1 == data.waves.size();
    platform::SceneObject& holder = scene.CreateObject("Wave" + std::to_string(w), &r);
    Wave wave;
    wave.waveNumber = waveData.waveNumber;
    wave.playerSpawnPoint = Point(scene, "Player", holder.GetTransform(), waveData.playerSpawn);
    for (std::size_t p = 0; p < waveData.enemySpawnPoints.size(); ++p) {
      const LevelData::SpawnPoint& spawn = waveData.enemySpawnPoints[p];
      // The boss takes the place of the first spawn point, so the others keep their indices and
      // the names in this wave go on from "Enemy1". A boss wave without enemy spawn points gets no
      // boss.
      if (bossWave && p == 0) {
        EnemyController& boss = FighterFactory::Enemy(
            scene, &holder.GetTransform(),
            {.name = "Boss", .layer = layers.enemy, .isBoss = true, .bossIndex = data.boss.index,
             .startingHealth = data.boss.startingHealth, .bodyTexture = bossOutfit.DefaultOutfit(), .scale = kBossScale});
        platform::Transform& t = boss.GetTransform();
        t.SetLocalPosition(spawn.position);
        t.SetLocalEulerAngles({0.f, spawn.yaw, 0.f});
        // The boss needs its own flag off: the root's flag holds it back only until the level
        // becomes current, and it would then wake with the first wave.
        boss.Object().SetActive(false);
        // This entry is a finished fighter, not an empty marker, so code reading the list must
        // tell the two apart.
        wave.enemySpawnPoints.emplace_back(boss.Object());
      } else {
        wave.enemySpawnPoints.emplace_back(Point(scene, "Enemy" + std::to_string(p), holder.GetTransform(), spawn));
      }
    }
    level.waves.push_back(std::move(wave));
  }
  return level;
}

}  // namespace NALVEX::Gumbrawl
