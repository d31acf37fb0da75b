/*
 * Tests how materials hold their properties and how renderers share or copy them. A renderer slot
 * draws the shared material until GetMaterial gives that slot a copy of its own, so the cases
 * write through one renderer and then look at its other slot, the other renderer, the shared
 * material and any instantiated copies. The last case applies the same idea to a skinned body,
 * whose bone references must move over to the copied hierarchy. Texture comparisons are by
 * pointer, which shows that the very same texture object is drawn, not just an equal one.
 */
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/core/Assert.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/Texture.h"

using namespace platform;

namespace {

// The 2x2 size does not matter to these cases; what counts is that each call makes a separate
// object to compare by pointer.
std::shared_ptr<const Texture> Tex(const std::string& name, Color32 c) { return Texture::Solid(name, 2, 2, c); }

// Two fighters drawn with one shared body material, as a scene would set them up.
class MaterialTest : public EngineFixture {
 protected:
  // Both slots of both renderers start on one Material object, so a write that reached the shared
  // material would show up in all four places. The base SetUp runs first because the scene it
  // provides is used here.
  void SetUp() override {
    EngineFixture::SetUp();
    auto body = std::make_shared<Material>("Body");
    body->SetMainTexture(sceneTexture);
    // From here on the material is held as const, so a test can change it only by way of a
    // renderer, which is the path under test.
    shared = body;
    for (const char* name : {"A", "B"}) {
      auto& r = scene->CreateObject(name).AddComponent<MeshRenderer>();
      r.mesh = MeshBuilder::Box("Box");
      r.SetSharedMaterials({shared, shared});
      renderers.push_back(&r);
    }
  }

  std::shared_ptr<const Texture> sceneTexture = Tex("scene", {9, 9, 9, 255});
  std::shared_ptr<const Texture> outfit = Tex("outfit", {200, 10, 10, 255});
  std::shared_ptr<const Material> shared;
  std::vector<MeshRenderer*> renderers;
};

TEST(MaterialPropertiesTest, NamedTexturesFloatsAndColours) {
  Material m("Skin");
  auto t = Tex("t", {1, 2, 3, 4});
  EXPECT_EQ(m.GetTexture("_MainTex"), nullptr);
  m.SetTexture("_MainTex", t);
  EXPECT_EQ(m.GetTexture("_MainTex"), t);
  EXPECT_EQ(m.MainTexture(), t) << "_MainTex is the main texture";
  EXPECT_EQ(m.GetTexture("_BumpMap"), nullptr);
  m.SetTexture("_MainTex", nullptr);
  EXPECT_FALSE(m.HasTexture("_MainTex")) << "a null texture removes the property";

  // The second argument is what an unset property yields; once a value is set, the fallback no
  // longer matters.
  EXPECT_FLOAT_EQ(m.GetFloat("_Gloss", 0.25f), 0.25f);
  m.SetFloat("_Gloss", 0.75f);
  m.SetFloat("_Gloss", 0.5f);
  EXPECT_FLOAT_EQ(m.GetFloat("_Gloss"), 0.5f);
  // Setting a name twice replaces its value: one entry remains, holding 0.5 and not 0.75.
  EXPECT_EQ(m.Floats().size(), 1u);
  m.SetColor("_Tint", Color32{253, 226, 120, 255}.ToFloat());
  EXPECT_FLOAT_EQ(m.GetColor("_Tint").g, 226.f / 255.f);

  Material copy = m;
  copy.SetFloat("_Gloss", 1.f);
  EXPECT_FLOAT_EQ(m.GetFloat("_Gloss"), 0.5f) << "materials are values";
  EXPECT_NE(copy, m);
}

TEST_F(MaterialTest, OwnCopyChangesOneRendererOnly) {
  MeshRenderer& a = *renderers[0];
  MeshRenderer& b = *renderers[1];
  EXPECT_FALSE(a.HasOwnMaterial(0));
  EXPECT_EQ(a.DrawnMaterial(0), shared.get()) << "a slot draws the shared material until it is copied";

  // GetMaterial is the call that makes the slot's own copy, even before anything is written to it.
  // Code that only wants to read should use DrawnMaterial or SharedMaterial, which leave the slot
  // as it is.
  a.GetMaterial(0).SetTexture(Material::kMainTexture, outfit);
  a.GetMaterial(1).SetTexture(Material::kMainTexture, outfit);
  EXPECT_TRUE(a.HasOwnMaterial(0));
  EXPECT_EQ(a.DrawnMaterial(0)->MainTexture(), outfit);
  EXPECT_EQ(a.DrawnMaterial(1)->MainTexture(), outfit);
  EXPECT_EQ(a.SharedMaterial(0)->MainTexture(), sceneTexture) << "the shared material is untouched";
  EXPECT_EQ(b.DrawnMaterial(0)->MainTexture(), sceneTexture) << "another renderer of the material";
  EXPECT_EQ(b.DrawnMaterial(0), shared.get());

  // A face change touches the first slot only; the second keeps the outfit.
  auto face = Tex("face", {0, 0, 255, 255});
  a.GetMaterial(0).SetTexture(Material::kMainTexture, face);
  EXPECT_EQ(a.DrawnMaterial(0)->MainTexture(), face);
  EXPECT_EQ(a.DrawnMaterial(1)->MainTexture(), outfit);

  a.SetSharedMaterial(0, shared);
  EXPECT_FALSE(a.HasOwnMaterial(0)) << "a new shared material replaces the slot's own copy";
  EXPECT_EQ(a.DrawnMaterial(0)->MainTexture(), sceneTexture);
}

TEST_F(MaterialTest, CopiesOfATemplateKeepTheirMaterialsApart) {
  SceneObject& tmpl = renderers[0]->Object();
  tmpl.SetActive(false);
  // The template already has its own copy with a texture of its own.
  renderers[0]->GetMaterial(1).SetTexture(Material::kMainTexture, outfit);

  // At this point the template's slot 0 still draws the shared material and slot 1 has its own
  // copy. Instantiating must keep that difference: slot 0 of a copy points at the same shared
  // object, while slot 1 gets a new material that starts with the outfit texture.
  SceneObject& first = scene->Instantiate(tmpl, {0, 0, 0}, glm::quat(1, 0, 0, 0));
  SceneObject& second = scene->Instantiate(tmpl, {1, 0, 0}, glm::quat(1, 0, 0, 0));
  auto& r1 = *first.GetComponent<MeshRenderer>();
  auto& r2 = *second.GetComponent<MeshRenderer>();
  EXPECT_EQ(r1.DrawnMaterial(1)->MainTexture(), outfit) << "a copy takes the template's own material";
  EXPECT_NE(r1.DrawnMaterial(1), renderers[0]->DrawnMaterial(1)) << "...as a copy of its own";

  auto face = Tex("face", {0, 0, 255, 255});
  r1.GetMaterial(1).SetTexture(Material::kMainTexture, face);
  r1.GetMaterial(0).color = {1, 0, 0, 1};
  EXPECT_EQ(r2.DrawnMaterial(1)->MainTexture(), outfit);
  EXPECT_EQ(renderers[0]->DrawnMaterial(1)->MainTexture(), outfit);
  EXPECT_EQ(r2.DrawnMaterial(0), shared.get()) << "an uncopied slot of a copy still draws the shared one";
  EXPECT_EQ(shared->color, Color(1.f)) << "the shared material never changes";

  renderers[0]->GetMaterial(1).SetTexture(Material::kMainTexture, face);
  EXPECT_EQ(r2.DrawnMaterial(1)->MainTexture(), outfit) << "changing the template leaves copies alone";
}

TEST_F(MaterialTest, SlotPastTheEndIsAProgrammerError) {
  std::vector<std::string> failures;
  // The hook collects failures in a local vector, so a failed check is recorded here and the test
  // goes on. Two bad calls follow, one for slot 2 and one for slot 5, hence the expected count of
  // 2.
  auto previous = Assert::SetHook([&](std::string_view m, const char*, int) { failures.emplace_back(m); });
  MeshRenderer& a = *renderers[0];
  // GetMaterial returns a reference, so even a bad slot must yield a Material that can be written
  // to; the write must not add a slot.
  a.GetMaterial(2).color = {0, 1, 0, 1};
  EXPECT_EQ(a.SharedMaterial(5), nullptr);
  // Put back before the ASSERT below, which leaves the function when it fails; a hook left in
  // place would then refer to a vector that is gone.
  Assert::SetHook(std::move(previous));
  ASSERT_EQ(failures.size(), 2u);
  EXPECT_NE(failures[0].find("material slot 2 of 'A' is past its 2 slots"), std::string::npos) << failures[0];
  EXPECT_EQ(a.DrawnMaterial(2), nullptr);
  EXPECT_EQ(a.MaterialCount(), 2u) << "no slot was made behind the caller's back";
}

TEST_F(MaterialTest, SkinnedBodyFollowsItsBonesAndCopiesPointIntoTheCopy) {
  // A two-bone strip: vertices at y = 0 follow the hips, at y = 1 the chest.
  SceneObject& model = scene->CreateObject("Fighter");
  SceneObject& hips = scene->CreateObject("Hips", &model.GetTransform());
  SceneObject& chest = scene->CreateObject("Chest", &hips.GetTransform());
  chest.GetTransform().SetLocalPosition({0, 1, 0});
  // Bind poses are the inverses of the bones' world matrices as they stand now, so the bones must
  // be in place before this point. Each of the two sub-meshes takes one triangle, matching the two
  // material slots.
  Mesh::Def def{.name = "Body",
                .positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}},
                .indices = {0, 2, 1, 1, 2, 3},
                .subMeshes = {{0, 3}, {3, 3}},
                .boneWeights = {{{0}, {1}}, {{0}, {1}}, {{1}, {1}}, {{1}, {1}}},
                .bindPoses = {glm::inverse(hips.GetTransform().WorldMatrix()),
                              glm::inverse(chest.GetTransform().WorldMatrix())}};
  auto& skin = model.AddComponent<SkinnedMeshRenderer>();
  skin.mesh = Mesh::Create(def);
  ASSERT_NE(skin.mesh, nullptr);
  skin.SetSharedMaterials({shared, shared});
  skin.bones = {hips, chest};
  skin.rootBone = hips;

  // Uses the first bone alone and ignores its weight, which is enough here because each vertex of
  // the strip hangs on one bone with weight 1. A mesh with blended weights would need the weighted
  // sum.
  const auto skinned = [](const SkinnedMeshRenderer& r, std::size_t vertex) {
    const BoneWeight& w = r.mesh->BoneWeights()[vertex];
    return glm::vec3(r.SkinMatrices()[w.bones[0]] * glm::vec4(r.mesh->Positions()[vertex], 1.f));
  };
  EXPECT_NEAR(glm::distance(skinned(skin, 3), glm::vec3(1, 1, 0)), 0.f, 1e-5f) << "bind pose: in place";
  // Vertex 3 was bound at (1, 1, 0), which is (1, 0, 0) as seen from the chest. The chest now
  // stands at (5, 2, 0), so the vertex goes to (6, 2, 0), while vertex 0 follows only the hips to
  // (5, 0, 0).
  model.GetTransform().SetPosition({5, 0, 0});
  chest.GetTransform().SetLocalPosition({0, 2, 0});
  EXPECT_NEAR(glm::distance(skinned(skin, 0), glm::vec3(5, 0, 0)), 0.f, 1e-5f);
  EXPECT_NEAR(glm::distance(skinned(skin, 3), glm::vec3(6, 2, 0)), 0.f, 1e-5f);

  SceneObject& copy = scene->Instantiate(model, {-5, 0, 0}, glm::quat(1, 0, 0, 0));
  auto& copySkin = *copy.GetComponent<SkinnedMeshRenderer>();
  ASSERT_EQ(copySkin.bones.size(), 2u);
  EXPECT_EQ(copySkin.bones[1].Get(), &copy.GetTransform().Child(0).Child(0).Object()) << "bones point into the copy";
  EXPECT_EQ(copySkin.rootBone.Get(), &copy.GetTransform().Child(0).Object());
  // The copy's chest stands at (-5, 2, 0), so the vertex lies 1 to its right. Bones still pointing
  // at the original would give (6, 2, 0).
  EXPECT_NEAR(glm::distance(skinned(copySkin, 3), glm::vec3(-4, 2, 0)), 0.f, 1e-5f);
  copySkin.GetMaterial(1).SetTexture(Material::kMainTexture, outfit);
  EXPECT_EQ(skin.DrawnMaterial(1), shared.get());

  // A bone that is gone leaves its vertices at their bind place on the model.
  scene->Destroy(chest);
  // The frame lets the destruction take effect. The chest's raised position is then lost: the
  // vertex is placed by the model at (5, 0, 0) plus its bind place (1, 1, 0), giving (6, 1, 0).
  Frames(1);
  EXPECT_NEAR(glm::distance(skinned(skin, 3), glm::vec3(6, 1, 0)), 0.f, 1e-5f);
}

}  // namespace
