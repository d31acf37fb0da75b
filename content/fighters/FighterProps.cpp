/*
 * Turns the embedded prop data into scene objects, one parent per prop with a coloured mesh child
 * for each of its pieces. The parents are returned in data order, so an index into the result is
 * also the prop's index in the data.
 */
#include "fighters/FighterProps.h"

#include <memory>
#include <string>

#include "data/PropData.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"

namespace NALVEX::Gumbrawl {

namespace {

using platform::MeshBuilder;

// Sizes are full extents, halved here for radii: a cylinder with size.x 0.4 gets radius 0.2.
// Cylinders ignore size.z, and spheres use size.x alone.
std::shared_ptr<const platform::Mesh> MeshOf(const PropData::Piece& p) {
  switch (p.kind) {
    case PropData::Kind::Box:
      return MeshBuilder::Box("PropBox", p.size);
    case PropData::Kind::Cylinder:
      return MeshBuilder::Cylinder("PropCylinder", p.size.x / 2.f, p.size.y, 16);
    case PropData::Kind::Sphere:
      break;
  }
  return MeshBuilder::Sphere("PropSphere", p.size.x / 2.f, 12, 8);
}

}  // namespace

std::vector<platform::Ref<platform::SceneObject>> FighterProps::Build(platform::Scene& scene, platform::SceneObject& head) {
  std::vector<platform::Ref<platform::SceneObject>> out;
  // A prop without pieces still yields an object, which keeps the later indices in step with the
  // data.
  for (const PropData::Prop& def : PropData::Embedded().props) {
    platform::SceneObject& prop = scene.CreateObject(def.name, &head.GetTransform());
    int i = 0;
    for (const PropData::Piece& piece : def.pieces) {
      platform::SceneObject& part = scene.CreateObject(def.name + "Part" + std::to_string(i++), &prop.GetTransform());
      part.GetTransform().SetLocalPosition(piece.position);
      part.GetTransform().SetLocalEulerAngles(piece.euler);
      auto& renderer = part.AddComponent<platform::MeshRenderer>();
      renderer.mesh = MeshOf(piece);
      auto material = std::make_shared<platform::Material>(def.name);
      material->color = piece.color.ToFloat();
      renderer.SetSharedMaterials({material});
    }
    // Hiding the parent hides its pieces too, so a prop is switched as a whole.
    prop.SetActive(false);
    out.emplace_back(prop);
  }
  return out;
}

}  // namespace NALVEX::Gumbrawl
