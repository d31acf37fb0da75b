#pragma once
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "EngineFixture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterCapsule.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

// Builds small collision scenes in code: named objects carrying one collider each.
class PhysicsFixture : public EngineFixture {
 public:
  // Public so that tables of cases can build their scenes with them.
  platform::SceneObject& Object(const std::string& name, glm::vec3 position, int layer = 0) {
    platform::SceneObject& o = scene->CreateObject(name);
    o.GetTransform().SetPosition(position);
    o.SetLayer(layer);
    return o;
  }
  platform::BoxCollider& Box(const std::string& name, glm::vec3 position, glm::vec3 size,
                             int layer = 0) {
    auto& box = Object(name, position, layer).AddComponent<platform::BoxCollider>();
    box.size = size;
    return box;
  }
  platform::SphereCollider& Sphere(const std::string& name, glm::vec3 position, float radius,
                                   int layer = 0) {
    auto& sphere = Object(name, position, layer).AddComponent<platform::SphereCollider>();
    sphere.radius = radius;
    return sphere;
  }
  // A fighter-like capsule: 0.5 radius, 2 tall, standing on its object's origin.
  platform::CharacterCapsule& Character(const std::string& name, glm::vec3 feet, int layer = 0) {
    auto& capsule = Object(name, feet, layer).AddComponent<platform::CharacterCapsule>();
    capsule.radius = 0.5f;
    capsule.height = 2.f;
    capsule.center = {0.f, 1.f, 0.f};
    return capsule;
  }

  platform::Scene& CurrentScene() { return *scene; }
  platform::PhysicsWorld& World() { return scene->Service<platform::PhysicsWorld>(); }

  // Names of the overlapping colliders' objects, in the query's order.
  std::vector<std::string> Overlap(glm::vec3 center, float radius,
                                   platform::LayerMask mask = platform::LayerMask::All(),
                                   platform::QueryTriggers triggers = platform::QueryTriggers::Collide) {
    std::vector<std::string> names;
    for (platform::Collider* c : platform::Physics::OverlapSphere(*scene, center, radius, mask, triggers))
      names.push_back(c->Object().Name());
    return names;
  }
};
