#include "fighters/FighterRig.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"

namespace NALVEX::Gumbrawl {

namespace {

using platform::Mesh;
using platform::MeshBuilder;

constexpr float kSpineHeight = FighterRig::kHipHeight + 0.05f;  // the body's one bone, at bind time
constexpr float kTorsoRadius = 0.24f;
constexpr float kTorsoHeight = 0.8f;
constexpr float kTorsoCentre = 1.22f;
constexpr float kHeadRadius = 0.21f;
// The top of the head is 1.84 + 0.21 = 2.05, the same figure FighterRig::kHeight scales, so
// changing either head constant means changing that height too.
constexpr float kHeadCentre = 1.84f;
// Puts the shoulders at 0.9 + 0.62 = 1.52 above the feet.
constexpr glm::vec3 kShoulder{0.33f, 0.62f, 0.f};  // from the spine
constexpr float kArmLength = 0.5f;
constexpr float kLegLength = 0.85f;

// Appends `part` turned half a turn about Y (its uv seam goes to the back, so a texture's
// u = 0.5 faces forward) and moved up by `lift`, with its v squeezed into [v0, v1] of the
// outfit texture, as one more sub-mesh weighted wholly to bone 0.
void Append(Mesh::Def& def, const Mesh& part, float lift, float v0, float v1) {
  // Both offsets are taken before anything is appended: base shifts the part's indices past the
  // vertices already present, and start marks where its sub-mesh begins.
  const auto base = static_cast<std::uint32_t>(def.positions.size());
  const auto start = static_cast<std::uint32_t>(def.indices.size());
  for (std::size_t i = 0; i < part.VertexCount(); ++i) {
    const glm::vec3 p = part.Positions()[i];
    const glm::vec3 n = part.Normals()[i];
    // Negating both x and z is a rotation, so the triangles keep their winding; negating just one
    // would mirror the part and turn its faces inside out.
    def.positions.push_back({-p.x, p.y + lift, -p.z});
    def.normals.push_back({-n.x, n.y, -n.z});
    const glm::vec2 uv = part.Uvs()[i];
    // For the head's range of 0.5 to 1, a v of 0.5 becomes 0.5 + 0.5 * 0.5 = 0.75.
    def.uvs.push_back({uv.x, v0 + uv.y * (v1 - v0)});
    def.boneWeights.push_back({});
  }
  for (std::uint32_t index : part.Indices()) def.indices.push_back(base + index);
  def.subMeshes.push_back({start, static_cast<std::uint32_t>(part.Indices().size())});
}

// Every part is built twice: finely for close-ups (the wardrobe), and coarsely for a fighter
// seen across the arena, where the fine build's triangles would cost a software rasteriser
// more than they show. A build keeps `share` of the fine build's segments.
struct Detail {
  float share;
  int Of(int segments, int least) const {
    return std::max(least, static_cast<int>(std::lround(static_cast<float>(segments) * share)));
  }
};
constexpr Detail kFine{1.f}, kCoarse{0.6f};
// A fighter standing shorter than this on screen is drawn coarsely; each part switches at its
// own share of that height, so all of a fighter switches at once.
constexpr float kCoarseBelowPixels = 420.f;
constexpr float kFighterHeight = kHeadCentre + kHeadRadius;

// The fine build of `make(kFine)`, with `make(kCoarse)` as its coarser build.
template <class Make>
std::shared_ptr<const Mesh> TwoBuilds(Make make) {
  Mesh::Def fine = make(kFine);
  std::shared_ptr<const Mesh> coarse = Mesh::Create(make(kCoarse));
  float lo = fine.positions.front().y, hi = lo;
  for (const glm::vec3& p : fine.positions) {
    lo = std::min(lo, p.y);
    hi = std::max(hi, p.y);
  }
  fine.coarser = std::move(coarse);
  fine.coarserBelowPixels = kCoarseBelowPixels * (hi - lo) / kFighterHeight;
  return Mesh::Create(std::move(fine));
}

Mesh::Def DefOf(const Mesh& mesh) {
  return {.name = mesh.Name(), .positions = mesh.Positions(), .normals = mesh.Normals(), .uvs = mesh.Uvs(),
          .indices = mesh.Indices()};
}

const std::shared_ptr<const Mesh>& BodyMesh() {
  static const std::shared_ptr<const Mesh> mesh = TwoBuilds([](Detail d) {
    Mesh::Def def{.name = "FighterBody"};
    const auto head = MeshBuilder::Sphere("head", kHeadRadius, d.Of(24, 8), d.Of(14, 6));
    const auto torso = MeshBuilder::Capsule("torso", kTorsoRadius, kTorsoHeight, d.Of(20, 8), d.Of(6, 2));
    Append(def, *head, kHeadCentre, 0.5f, 1.f);  // slot 0: the face changes here
    Append(def, *torso, kTorsoCentre, 0.f, 0.5f);
    def.bindPoses.push_back(glm::translate(glm::mat4(1.f), glm::vec3(0.f, -kSpineHeight, 0.f)));
    return def;
  });
  return mesh;
}

// `parts` moved by their offsets and squeezed by their scales, as one rigid mesh.
Mesh::Def Joined(const char* name, std::initializer_list<std::tuple<const Mesh*, glm::vec3, glm::vec3>> parts) {
  Mesh::Def def{.name = name};
  for (const auto& [part, offset, scale] : parts) {
    const auto base = static_cast<std::uint32_t>(def.positions.size());
    for (std::size_t i = 0; i < part->VertexCount(); ++i) {
      def.positions.push_back(part->Positions()[i] * scale + offset);
      def.normals.push_back(glm::normalize(part->Normals()[i] / scale));
      def.uvs.push_back(part->Uvs()[i]);
    }
    for (std::uint32_t index : part->Indices()) def.indices.push_back(base + index);
  }
  return def;
}

const std::shared_ptr<const Mesh>& ArmMesh() {
  static const auto mesh = TwoBuilds(
      [](Detail d) { return DefOf(*MeshBuilder::Capsule("FighterArm", 0.075f, kArmLength, d.Of(12, 6), d.Of(3, 2))); });
  return mesh;
}
// A mitten: the fist a little longer than wide, its knuckles forward (the arm's -y is the
// fist's reach) and a thumb along its inner side.
const std::shared_ptr<const Mesh>& FistMesh() {
  static const auto mesh = TwoBuilds([](Detail d) {
    const auto ball = MeshBuilder::Sphere("ball", 0.5f, d.Of(12, 6), d.Of(8, 4));
    return Joined("FighterFist", {{ball.get(), {0.f, -0.01f, 0.f}, {0.19f, 0.22f, 0.18f}},
                                  {ball.get(), {0.f, 0.01f, 0.085f}, {0.07f, 0.12f, 0.07f}}});
  });
  return mesh;
}
const std::shared_ptr<const Mesh>& LegMesh() {
  static const auto mesh = TwoBuilds(
      [](Detail d) { return DefOf(*MeshBuilder::Capsule("FighterLeg", 0.1f, kLegLength, d.Of(12, 6), d.Of(3, 2))); });
  return mesh;
}
// A rounded shoe: a squeezed ball with a flat sole.
const std::shared_ptr<const Mesh>& FootMesh() {
  static const auto mesh = TwoBuilds([](Detail d) {
    const auto ball = MeshBuilder::Sphere("ball", 0.5f, d.Of(10, 6), d.Of(6, 4));
    const auto sole = MeshBuilder::Box("sole", glm::vec3(1.f));
    return Joined("FighterFoot", {{ball.get(), {0.f, 0.01f, 0.02f}, {0.17f, 0.13f, 0.32f}},
                                  {sole.get(), {0.f, -0.045f, 0.02f}, {0.15f, 0.02f, 0.28f}}});
  });
  return mesh;
}

std::shared_ptr<const platform::Material> Plain(const char* name, platform::Color color) {
  auto material = std::make_shared<platform::Material>(name);
  material->color = color;
  return material;
}

platform::SceneObject& Part(platform::Scene& scene, const char* name, platform::Transform& parent, glm::vec3 at) {
  platform::SceneObject& o = scene.CreateObject(name, &parent);
  o.GetTransform().SetLocalPosition(at);
  return o;
}

void Draw(platform::SceneObject& o, const std::shared_ptr<const Mesh>& mesh,
          const std::shared_ptr<const platform::Material>& material) {
  auto& renderer = o.AddComponent<platform::MeshRenderer>();
  renderer.mesh = mesh;
  renderer.SetSharedMaterials({material});
}

}  // namespace

FighterRig::Parts FighterRig::Build(platform::Scene& scene, platform::SceneObject& fighter, const Def& def) {
  const auto skin = Plain("FighterSkin", def.skin);
  const auto legs = Plain("FighterLegs", def.legs);
  Parts parts;

  platform::SceneObject& model = Part(scene, "Model", fighter.GetTransform(), {0.f, 0.f, 0.f});
  model.GetTransform().SetLocalScale(glm::vec3(kModelScale));
  platform::SceneObject& body = Part(scene, "Body", model.GetTransform(), {0.f, 0.f, 0.f});
  platform::SceneObject& hips = Part(scene, "Hips", model.GetTransform(), {0.f, kHipHeight, 0.f});
  platform::SceneObject& spine = Part(scene, "Spine", hips.GetTransform(), {0.f, kSpineHeight - kHipHeight, 0.f});
  platform::SceneObject& head = Part(scene, "Head", spine.GetTransform(), {0.f, kHeadCentre - kSpineHeight, 0.f});

  auto& skinned = body.AddComponent<platform::SkinnedMeshRenderer>();
  skinned.mesh = BodyMesh();
  auto headMaterial = std::make_shared<platform::Material>("FighterHead");
  auto torsoMaterial = std::make_shared<platform::Material>("FighterTorso");
  if (def.bodyTexture) {
    headMaterial->SetMainTexture(def.bodyTexture);
    torsoMaterial->SetMainTexture(def.bodyTexture);
  } else {
    headMaterial->color = def.skin;
    torsoMaterial->color = def.legs;
  }
  skinned.SetSharedMaterials({headMaterial, torsoMaterial});
  // Its own copies from the start: a fighter copied from a template copies them as it is
  // made, and changing an outfit or a face later swaps a texture in place.
  skinned.GetMaterial(0);
  skinned.GetMaterial(1);
  skinned.bones = {spine};
  skinned.rootBone = hips;
  parts.body = skinned;
  parts.head = head;

  for (const float side : {-1.f, 1.f}) {
    const bool left = side < 0.f;
    platform::SceneObject& arm =
        Part(scene, left ? "ArmL" : "ArmR", spine.GetTransform(), {side * kShoulder.x, kShoulder.y, 0.f});
    Draw(Part(scene, left ? "ArmLMesh" : "ArmRMesh", arm.GetTransform(), {0.f, -kArmLength / 2.f, 0.f}), ArmMesh(), skin);
    platform::SceneObject& fist = Part(scene, left ? "FistL" : "FistR", arm.GetTransform(), {0.f, -kArmLength - 0.05f, 0.f});
    Draw(fist, FistMesh(), skin);
    (left ? parts.fistL : parts.fistR) = fist;

    platform::SceneObject& leg = Part(scene, left ? "LegL" : "LegR", hips.GetTransform(), {side * 0.12f, 0.f, 0.f});
    Draw(Part(scene, left ? "LegLMesh" : "LegRMesh", leg.GetTransform(), {0.f, -kLegLength / 2.f, 0.f}), LegMesh(), legs);
    platform::SceneObject& foot = Part(scene, left ? "FootL" : "FootR", leg.GetTransform(), {0.f, -kLegLength + 0.05f, 0.07f});
    Draw(foot, FootMesh(), legs);
    if (!left) parts.footR = foot;
  }
  return parts;
}

}  // namespace NALVEX::Gumbrawl
