/*
 * Turns one level's data into a tree of scene objects under an inactive root, and returns a record
 * that refers to the parts the match needs. Build places the root first, then hangs the sun,
 * ground, walls, props and waves under it. Solid things are entered twice: as colliders in the
 * root's local space, and as navigation boxes in world space with the origin added by hand. The
 * two must be changed together, or fighters would walk by a different map than they collide with.
 */
#include "scenes/LevelEnvironment.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "art/OutfitArt.h"
#include "combat/EnemyController.h"
#include "fighters/FighterFactory.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"

namespace NALVEX::Gumbrawl {

namespace {

// How thick the ground slab is below y = 0 (its collider and its navigation box).
constexpr float kGroundThickness = 0.2f;
// Bosses stand a head taller than ordinary enemies.
constexpr float kBossScale = 1.2f;

// Makes a new material at every call, so two walls of the same colour still have separate ones.
std::shared_ptr<const platform::Material> MaterialOf(const std::string& name, platform::Color32 color) {
  auto material = std::make_shared<platform::Material>(name);
  material->color = color.ToFloat();
  return material;
}

// The mesh must already be built to the box's size, because the object keeps its scale and the
// collider takes the size as given. The centre is relative to the parent; Walls and Props are not
// moved from the level's root, so it is relative to the level too.
platform::SceneObject& Solid(platform::Scene& scene, const std::string& name, platform::Transform& parent,
                             std::shared_ptr<const platform::Mesh> mesh, const LevelData::Box& box, int layer) {
  platform::SceneObject& o = scene.CreateObject(name, &parent);
  o.SetLayer(layer);
  o.GetTransform().SetLocalPosition(box.center);
  auto& renderer = o.AddComponent<platform::MeshRenderer>();
  renderer.mesh = std::move(mesh);
  renderer.SetSharedMaterials({MaterialOf(name, box.color)});
  auto& collider = o.AddComponent<platform::BoxCollider>();
  collider.size = box.size;
  return o;
}

// An empty marker without renderer or collider: its transform is all it carries. The yaw turns it
// about the y axis, relative to the wave's holder.
platform::SceneObject& Point(platform::Scene& scene, const std::string& name, platform::Transform& parent,
                             const LevelData::SpawnPoint& spawn) {
  platform::SceneObject& o = scene.CreateObject(name, &parent);
  o.GetTransform().SetLocalPosition(spawn.position);
  o.GetTransform().SetLocalEulerAngles({0.f, spawn.yaw, 0.f});
  return o;
}

// The sky follows the current level: its root is active only while it is current. The first
// level wakes with the scene, maybe before the camera does, so its first frame looks again.
class LevelSky : public platform::Component {
 public:
  explicit LevelSky(platform::Color32 color) : color(color) {}
  platform::Color32 color;

 protected:
  void OnEnable() override { Apply(); }
  void OnStart() override { Apply(); }

 private:
  void Apply() {
    // Without a main camera the colour is simply not applied, which is the case the second call
    // from OnStart covers.
    if (platform::Camera* camera = platform::Camera::Main(GetScene())) camera->clearColor = color.ToFloat();
  }
};

}  // namespace

// Level 0 stands at the world's origin and level 2 at twice the spacing. The levels need separate
// places although one is active at a time, because their boxes all go into the same NavMesh.
glm::vec3 LevelEnvironment::Origin(int index) { return {LevelData::kLevelSpacing * static_cast<float>(index), 0.f, 0.f}; }

Level LevelEnvironment::Build(platform::Scene& scene, const LevelData::Level& data, int index, const Layers& layers,
                              platform::NavMesh& navMesh) {
  const glm::vec3 origin = Origin(index);
  platform::SceneObject& root = scene.CreateObject("Level" + std::to_string(index));
  root.GetTransform().SetPosition(origin);
  // Only the current level is ever active; the match controller switches it on. Built inactive,
  // so nothing in it (colliders, the boss's agent) starts before the scene does.
  root.SetActive(false);
  root.AddComponent<LevelSky>(data.sky);
  platform::Transform& r = root.GetTransform();

  platform::SceneObject& sunObject = scene.CreateObject("Sun", &r);
  // Aims the light by looking at a point one direction vector away. A sun straight overhead, such
  // as (0, -1, 0), would be parallel to the usual up vector and leave the roll undefined, so above
  // 0.99 the z axis serves as up. The test counts on a direction of length 1.
  sunObject.GetTransform().LookAt(sunObject.GetTransform().Position() + data.sun.direction,
                                  std::abs(data.sun.direction.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0));
  auto& sun = sunObject.AddComponent<platform::Light>();
  sun.color = data.sun.color.ToFloat();
  sun.intensity = data.sun.intensity;

  platform::SceneObject& ground = scene.CreateObject("Ground", &r);
  ground.SetLayer(layers.ground);
  auto& groundRenderer = ground.AddComponent<platform::MeshRenderer>();
  groundRenderer.mesh = platform::MeshBuilder::Plane("Ground", data.ground.size.x, data.ground.size.y, 4);
  groundRenderer.SetSharedMaterials({MaterialOf("Ground", data.ground.color)});
  auto& groundCollider = ground.AddComponent<platform::BoxCollider>();
  groundCollider.size = {data.ground.size.x, kGroundThickness, data.ground.size.y};
  // Half the thickness down puts the slab between y = -0.2 and y = 0, so its top face is level
  // with the ground object's origin.
  groundCollider.center = {0.f, -kGroundThickness / 2.f, 0.f};
  // The root is neither turned nor scaled, so adding its origin is enough to bring a local centre
  // into world space.
  navMesh.AddWalkableBox(origin + glm::vec3(0.f, -kGroundThickness / 2.f, 0.f),
                         {data.ground.size.x, kGroundThickness, data.ground.size.y});

  platform::SceneObject& walls = scene.CreateObject("Walls", &r);
  for (std::size_t i = 0; i < data.walls.size(); ++i) {
    const LevelData::Box& box = data.walls[i];
    Solid(scene, "Wall" + std::to_string(i), walls.GetTransform(), platform::MeshBuilder::Box("Wall", box.size), box,
          layers.obstacle);
    navMesh.AddObstacleBox(origin + box.center, box.size);
  }
  platform::SceneObject& props = scene.CreateObject("Props", &r);
  for (std::size_t i = 0; i < data.props.size(); ++i) {
    const LevelData::Prop& prop = data.props[i];
    const glm::vec3 s = prop.box.size;
    std::shared_ptr<const platform::Mesh> mesh;
    switch (prop.shape) {
      case LevelData::Shape::Box:
        mesh = platform::MeshBuilder::Box(prop.name, s);
        break;
      case LevelData::Shape::Cylinder:
        // A cylinder is round, so its diameter is the larger of the box's width and depth: a 2 × 3
        // × 1 box gives radius 1 and height 3.
        mesh = platform::MeshBuilder::Cylinder(prop.name, std::max(s.x, s.z) / 2.f, s.y, 20);
        break;
      case LevelData::Shape::Sphere:
        mesh = platform::MeshBuilder::Sphere(prop.name, std::max({s.x, s.y, s.z}) / 2.f, 20, 12);
        break;
    }
    platform::SceneObject& o = Solid(scene, prop.name + std::to_string(i), props.GetTransform(), mesh, prop.box, layers.obstacle);
    if (prop.shape == LevelData::Shape::Sphere) {
      // A round mesh squeezed to the prop's box; the collider is scaled with it.
      const float d = std::max({s.x, s.y, s.z});
      // For a 2 × 1 × 4 box, d is 4 and the scale is (0.5, 0.25, 1), which squeezes the sphere to
      // 2 × 1 × 4. The collider becomes a cube of 4 because the same scale shrinks it; keeping the
      // box's size would shrink it twice. The largest side must be above zero.
      o.GetTransform().SetLocalScale(s / d);
      o.GetComponent<platform::BoxCollider>()->size = glm::vec3(d);
    }
    navMesh.AddObstacleBox(origin + prop.box.center, prop.box.size);
  }

  Level level;
  level.levelName = data.name;
  level.sunLight = sun;
  level.levelObject = root;
  const Outfit bossOutfit = OutfitArt::Boss(data.boss.index);
  for (std::size_t w = 0; w < data.waves.size(); ++w) {
    const LevelData::Wave& waveData = data.waves[w];
    // The last wave in the data is the boss wave: with three waves that is w = 2. A level without
    // waves gets no boss, nor does one whose last wave has no enemy spawn point.
    const bool bossWave = w + 1 == data.waves.size();
    platform::SceneObject& holder = scene.CreateObject("Wave" + std::to_string(w), &r);
    Wave wave;
    wave.waveNumber = waveData.waveNumber;
    wave.playerSpawnPoint = Point(scene, "Player", holder.GetTransform(), waveData.playerSpawn);
    for (std::size_t p = 0; p < waveData.enemySpawnPoints.size(); ++p) {
      const LevelData::SpawnPoint& spawn = waveData.enemySpawnPoints[p];
      // Further enemies of the boss wave are ordinary points and keep their index, so their names
      // start at "Enemy1".
      if (bossWave && p == 0) {
        EnemyController& boss = FighterFactory::Enemy(
            scene, &holder.GetTransform(),
            {.name = "Boss", .layer = layers.enemy, .isBoss = true, .bossIndex = data.boss.index,
             .startingHealth = data.boss.startingHealth, .bodyTexture = bossOutfit.DefaultOutfit(), .scale = kBossScale});
        platform::Transform& t = boss.GetTransform();
        t.SetLocalPosition(spawn.position);
        t.SetLocalEulerAngles({0.f, spawn.yaw, 0.f});
        // The boss needs its own flag off as well as the root's, or switching the level on would
        // wake it during the first wave.
        boss.Object().SetActive(false);
        wave.enemySpawnPoints.emplace_back(boss.Object());
      } else {
        wave.enemySpawnPoints.emplace_back(Point(scene, "Enemy" + std::to_string(p), holder.GetTransform(), spawn));
      }
    }
    // Waves are added in the order of the data, so an index into level.waves is also the number in
    // the holder's name.
    level.waves.push_back(std::move(wave));
  }
  return level;
}

}  // namespace NALVEX::Gumbrawl
