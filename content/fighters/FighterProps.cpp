#include "fighters/FighterProps.h"

#include <memory>
#include <string>

#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Color.h"

namespace NALVEX::Gumbrawl {

namespace {

using platform::ColorFromBytes;
using platform::MeshBuilder;

enum class Kind { Box, Cylinder, Sphere };

struct Piece {
  Kind kind;
  glm::vec3 size;      // box sides; cylinder and sphere: diameter, height, diameter
  glm::vec3 position;  // from the head's centre
  glm::vec3 euler;     // degrees
  platform::Color color;
};

struct PropDef {
  const char* name;
  std::vector<Piece> pieces;
};

std::shared_ptr<const platform::Mesh> MeshOf(const Piece& p) {
  switch (p.kind) {
    case Kind::Box:
      return MeshBuilder::Box("PropBox", p.size);
    case Kind::Cylinder:
      return MeshBuilder::Cylinder("PropCylinder", p.size.x / 2.f, p.size.y, 16);
    case Kind::Sphere:
      break;
  }
  return MeshBuilder::Sphere("PropSphere", p.size.x / 2.f, 12, 8);
}

const std::vector<PropDef>& Props() {
  const auto red = ColorFromBytes(210, 40, 40), gold = ColorFromBytes(235, 190, 50), black = ColorFromBytes(25, 25, 30);
  const auto white = ColorFromBytes(240, 240, 240), blue = ColorFromBytes(40, 90, 200), bone = ColorFromBytes(235, 225, 200);
  static const std::vector<PropDef> props = {
      {"NoProp", {}},
      {"Cap", {{Kind::Cylinder, {0.44f, 0.12f, 0.44f}, {0, 0.14f, 0}, {}, red},
               {Kind::Box, {0.3f, 0.03f, 0.22f}, {0, 0.1f, 0.22f}, {}, red}}},
      {"Crown", {{Kind::Cylinder, {0.36f, 0.12f, 0.36f}, {0, 0.21f, 0}, {}, gold},
                 {Kind::Sphere, {0.07f, 0.07f, 0.07f}, {0, 0.29f, 0.17f}, {}, red}}},
      {"Headband", {{Kind::Cylinder, {0.44f, 0.06f, 0.44f}, {0, 0.07f, 0}, {}, white}}},
      {"Horns", {{Kind::Cylinder, {0.07f, 0.2f, 0.07f}, {-0.13f, 0.22f, 0}, {0, 0, 25.f}, bone},
                 {Kind::Cylinder, {0.07f, 0.2f, 0.07f}, {0.13f, 0.22f, 0}, {0, 0, -25.f}, bone}}},
      {"Halo", {{Kind::Cylinder, {0.4f, 0.02f, 0.4f}, {0, 0.34f, 0}, {}, gold}}},
      {"TopHat", {{Kind::Cylinder, {0.32f, 0.3f, 0.32f}, {0, 0.3f, 0}, {}, black},
                  {Kind::Cylinder, {0.5f, 0.02f, 0.5f}, {0, 0.16f, 0}, {}, black}}},
      {"Bandana", {{Kind::Sphere, {0.45f, 0.45f, 0.45f}, {0, 0.05f, -0.01f}, {}, blue}}},
      {"Shades", {{Kind::Box, {0.34f, 0.06f, 0.04f}, {0, 0.03f, 0.19f}, {}, black}}},
      {"Mohawk", {{Kind::Box, {0.06f, 0.16f, 0.36f}, {0, 0.22f, -0.02f}, {}, ColorFromBytes(60, 200, 90)}}},
      {"Bow", {{Kind::Sphere, {0.12f, 0.12f, 0.12f}, {-0.07f, 0.2f, 0}, {}, ColorFromBytes(240, 110, 170)},
               {Kind::Sphere, {0.12f, 0.12f, 0.12f}, {0.07f, 0.2f, 0}, {}, ColorFromBytes(240, 110, 170)}}},
  };
  return props;
}

}  // namespace

std::vector<platform::Ref<platform::SceneObject>> FighterProps::Build(platform::Scene& scene, platform::SceneObject& head) {
  std::vector<platform::Ref<platform::SceneObject>> out;
  for (const PropDef& def : Props()) {
    platform::SceneObject& prop = scene.CreateObject(def.name, &head.GetTransform());
    int i = 0;
    for (const Piece& piece : def.pieces) {
      platform::SceneObject& part = scene.CreateObject(std::string(def.name) + "Part" + std::to_string(i++), &prop.GetTransform());
      part.GetTransform().SetLocalPosition(piece.position);
      part.GetTransform().SetLocalEulerAngles(piece.euler);
      auto& renderer = part.AddComponent<platform::MeshRenderer>();
      renderer.mesh = MeshOf(piece);
      auto material = std::make_shared<platform::Material>(std::string(def.name));
      material->color = piece.color;
      renderer.SetSharedMaterials({material});
    }
    prop.SetActive(false);
    out.emplace_back(prop);
  }
  return out;
}

}  // namespace NALVEX::Gumbrawl
