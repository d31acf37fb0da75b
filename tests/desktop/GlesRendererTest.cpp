#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "DesktopRenderFixture.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace {

using platform::Color32;

constexpr Color32 kSky{0, 0, 255, 255};

class GlesRendererTest : public DesktopRenderFixture {
 protected:
  // A camera at `position` looking along `euler` (degrees), clearing to kSky.
  platform::Camera& MakeCamera(glm::vec3 position = {0.f, 0.f, -5.f}, glm::vec3 euler = {0.f, 0.f, 0.f}) {
    platform::SceneObject& o = scene->CreateObject("Camera");
    o.GetTransform().SetPosition(position);
    o.GetTransform().SetEulerAngles(euler);
    auto& camera = o.AddComponent<platform::Camera>();
    camera.clearColor = kSky.ToFloat();
    camera.isMain = true;
    return camera;
  }
  // A sun shining along +Z (onto faces that look at a camera on −Z), and no ambient light.
  platform::Light& MakeSun(float intensity = 1.f) {
    // The scene's ambient light is overwritten here, so a test that wants some has to set it after
    // this call.
    auto& sun = scene->CreateObject("Sun").AddComponent<platform::Light>();
    sun.intensity = intensity;
    platform::RenderSettings::Of(*scene).ambientLight = platform::Color(0.f, 0.f, 0.f, 1.f);
    return sun;
  }
  // R can be any renderer component with a `mesh` and shared materials. Each call makes a new
  // material, so colouring one object leaves the others alone.
  template <class R = platform::MeshRenderer>
  R& MakeRenderer(std::string name, std::shared_ptr<const platform::Mesh> mesh, platform::Color color,
                  glm::vec3 position = glm::vec3(0.f)) {
    platform::SceneObject& o = scene->CreateObject(std::move(name));
    o.GetTransform().SetPosition(position);
    auto& r = o.AddComponent<R>();
    r.mesh = std::move(mesh);
    auto material = std::make_shared<platform::Material>("m");
    material->color = color;
    r.SetSharedMaterials({material});
    return r;
  }
  Color32 Centre() const { return At(kPixels.x / 2, kPixels.y / 2); }
};

TEST_F(GlesRendererTest, LightingIsSunTimesSurfacePlusAmbient) {
  struct Case {
    const char* name;
    float sun;
    platform::Color ambient;
    Color32 expected;
  };
  // Each channel is the surface colour times the light. Red under full sun is 0.5 × 255, about
  // 128; at half sun it is 64. Ambient of 0.5 without a sun gives the same result as half sun,
  // since the box faces the light squarely.
  const Case cases[] = {
      {"sun only", 1.f, {0.f, 0.f, 0.f, 1.f}, {128, 64, 255, 255}},
      {"half sun", 0.5f, {0.f, 0.f, 0.f, 1.f}, {64, 32, 128, 255}},
      {"ambient only", 0.f, {0.5f, 0.5f, 0.5f, 1.f}, {64, 32, 128, 255}},
      {"no light at all", 0.f, {0.f, 0.f, 0.f, 1.f}, {0, 0, 0, 255}},
  };
  MakeCamera();
  platform::Light& sun = MakeSun();
  MakeRenderer("Box", platform::MeshBuilder::Box("box"), platform::Color(0.5f, 0.25f, 1.f, 1.f));
  for (const Case& c : cases) {
    sun.intensity = c.sun;
    platform::RenderSettings::Of(*scene).ambientLight = c.ambient;
    Render();
    EXPECT_TRUE(Near(Centre(), c.expected)) << c.name << ": " << Centre();
  }
  // The corner lies outside the box, and the last case has no light at all, so this also shows
  // that lighting does not touch the clear colour.
  EXPECT_TRUE(Near(At(2, 2), kSky)) << "around the box the camera's clear colour shows: " << At(2, 2);
}

TEST_F(GlesRendererTest, AMeshSmallOnScreenIsDrawnFromItsCoarserBuild) {
  // 1 unit tall; the 180-pixel view at the camera's 60 degrees shows it about 156 / distance
  // pixels tall, so it turns coarse beyond 2.6 units and coarsest beyond 5.2.
  const auto coarsest = platform::MeshBuilder::Sphere("coarsest", 0.5f, 6, 4);
  platform::Mesh::Def coarse{.name = "coarse", .positions = {}, .coarser = coarsest, .coarserBelowPixels = 30.f};
  platform::Mesh::Def fine{.name = "fine", .positions = {}, .coarserBelowPixels = 60.f};
  for (auto [def, segments] : {std::pair{&coarse, 12}, std::pair{&fine, 24}}) {
    const auto sphere = platform::MeshBuilder::Sphere("s", 0.5f, segments, segments / 2);
    def->positions = sphere->Positions();
    def->indices = sphere->Indices();
  }
  fine.coarser = platform::Mesh::Create(coarse);
  const auto mesh = platform::Mesh::Create(fine);
  ASSERT_TRUE(mesh && mesh->Coarser() && mesh->Coarser()->Coarser());
  MakeCamera();
  auto& ball = MakeRenderer("Ball", mesh, platform::Color(1.f));
  const struct {
    float distance;
    const platform::Mesh* drawn;
  } cases[] = {{2.f, mesh.get()}, {4.f, mesh->Coarser().get()}, {8.f, mesh->Coarser()->Coarser().get()}};
  for (const auto& c : cases) {
    ball.GetTransform().SetPosition({0.f, 0.f, c.distance - 5.f});
    Render();
    EXPECT_EQ(renderer->LastFrame().triangles, c.drawn->TriangleCount()) << "at " << c.distance;
    EXPECT_NE(Centre(), kSky) << "drawn at " << c.distance;
  }
}

TEST_F(GlesRendererTest, LinearFogFollowsTheDistanceFromTheCamera) {
  // The box's face is 4.5 units from the camera.
  struct Case {
    const char* name;
    bool fog;
    float start, end;
    Color32 expected;
  };
  // The part left clear is (end - distance) / (end - start), held between 0 and 1. For the last
  // case that is (10 - 4.5) / 10 = 0.55, so red and blue fall to 140. Green stays at 255 because
  // the white box and the green fog both have it in full.
  const Case cases[] = {
      {"fog off", false, 0.f, 1.f, {255, 255, 255, 255}},
      {"face before the fog starts", true, 5.f, 10.f, {255, 255, 255, 255}},
      {"face past the fog's end", true, 1.f, 4.f, {0, 255, 0, 255}},
      {"face 55% clear", true, 0.f, 10.f, {140, 255, 140, 255}},
  };
  MakeCamera();
  MakeSun();
  MakeRenderer("Box", platform::MeshBuilder::Box("box"), platform::Color(1.f));
  auto& settings = platform::RenderSettings::Of(*scene);
  settings.fogColor = platform::Color(0.f, 1.f, 0.f, 1.f);
  for (const Case& c : cases) {
    settings.fog = c.fog;
    settings.fogStartDistance = c.start;
    settings.fogEndDistance = c.end;
    Render();
    EXPECT_TRUE(Near(Centre(), c.expected, 4)) << c.name << ": " << Centre();
  }
}

TEST_F(GlesRendererTest, FacesShowFromTheSideTheyFaceOnly) {
  // A ground plane faces +Y: seen from above it shows, from below it is culled.
  MakeSun();
  // The sun runs level with the ground and adds nothing to it, so full ambient makes the red
  // visible. A face that was drawn but unlit would be black, not sky, which keeps culling apart
  // from lighting.
  platform::RenderSettings::Of(*scene).ambientLight = platform::Color(1.f);
  MakeRenderer("Ground", platform::MeshBuilder::Plane("ground", 4.f, 4.f), platform::Color(1.f, 0.f, 0.f, 1.f));
  platform::Camera& camera = MakeCamera({0.f, 5.f, 0.f}, {90.f, 0.f, 0.f});
  Render();
  EXPECT_TRUE(Near(Centre(), {255, 0, 0, 255})) << "from above: " << Centre();
  // The camera moves below and is pitched the other way, so the plane stays in the middle of the
  // view and only its back is seen.
  camera.GetTransform().SetPosition({0.f, -5.f, 0.f});
  camera.GetTransform().SetEulerAngles({-90.f, 0.f, 0.f});
  Render();
  EXPECT_TRUE(Near(Centre(), kSky)) << "from below: " << Centre();
}

TEST_F(GlesRendererTest, MainTextureIsSampledTheRightWayRoundAndUploadedOnce) {
  MakeCamera({0.f, 5.f, 0.f}, {90.f, 0.f, 0.f});
  platform::RenderSettings::Of(*scene).ambientLight = platform::Color(1.f);
  // Left half red, right half green; the plane's u runs to the viewer's right.
  auto texture = platform::Texture::Create("halves", 2, 1, {{255, 0, 0, 255}, {0, 255, 0, 255}});
  ASSERT_TRUE(texture);
  auto& ground = MakeRenderer("Ground", platform::MeshBuilder::Plane("ground", 2.f, 2.f), platform::Color(1.f));
  ground.GetMaterial().SetMainTexture(texture);
  // The counts are taken before the first frame and compared after the second, so uploading again
  // on a later frame would give 2.
  const std::uint64_t texturesBefore = renderer->Resources().TextureUploads();
  const std::uint64_t meshesBefore = renderer->Resources().MeshUploads();
  Render();
  Render();
  const int y = kPixels.y / 2;
  // The plane spans about 31 pixels either side of the centre, so 20 pixels off is u of about 0.18
  // or 0.82. Both lie beyond the texel centres at 0.25 and 0.75, away from the filtered blend in
  // the middle.
  EXPECT_GT(At(kPixels.x / 2 - 20, y).r, 200) << At(kPixels.x / 2 - 20, y);
  EXPECT_LT(At(kPixels.x / 2 - 20, y).g, 60);
  EXPECT_GT(At(kPixels.x / 2 + 20, y).g, 200) << At(kPixels.x / 2 + 20, y);
  EXPECT_LT(At(kPixels.x / 2 + 20, y).r, 60);
  EXPECT_EQ(renderer->Resources().TextureUploads() - texturesBefore, 1u);
  EXPECT_EQ(renderer->Resources().MeshUploads() - meshesBefore, 1u);
}

TEST_F(GlesRendererTest, OwnMaterialCopiesDrawApartFromTheSharedOne) {
  MakeCamera({0.f, 0.f, -6.f});
  MakeSun();
  auto box = platform::MeshBuilder::Box("box");
  auto shared = std::make_shared<platform::Material>("shared");
  shared->color = platform::Color(1.f, 1.f, 1.f, 1.f);
  auto& left = MakeRenderer("Left", box, platform::Color(1.f), {-1.5f, 0.f, 0.f});
  auto& right = MakeRenderer("Right", box, platform::Color(1.f), {1.5f, 0.f, 0.f});
  // Both renderers drop the materials they were made with and now hold the same one.
  left.SetSharedMaterials({shared});
  right.SetSharedMaterials({shared});
  // GetMaterial gives this renderer a copy of its own, so the red must not reach "Left", which
  // still draws the shared white.
  right.GetMaterial().color = platform::Color(1.f, 0.f, 0.f, 1.f);
  Render();
  // The camera's right is +X: "Left" (−X) lands on the left of the picture.
  const int y = kPixels.y / 2;
  EXPECT_TRUE(Near(At(kPixels.x / 2 - 40, y), {255, 255, 255, 255})) << At(kPixels.x / 2 - 40, y);
  EXPECT_TRUE(Near(At(kPixels.x / 2 + 40, y), {255, 0, 0, 255})) << At(kPixels.x / 2 + 40, y);
}

TEST_F(GlesRendererTest, SeeThroughSurfacesBlendOverWhatIsBehindThemWhateverTheirOrder) {
  MakeCamera();
  platform::RenderSettings::Of(*scene).ambientLight = platform::Color(1.f);
  // Made first, the glass would hide the wall if it were drawn in creation order with depth.
  MakeRenderer("Glass", platform::MeshBuilder::Box("glass", {2.f, 2.f, 0.1f}), platform::Color(1.f, 1.f, 1.f, 0.5f),
               {0.f, 0.f, -1.f});
  MakeRenderer("Wall", platform::MeshBuilder::Box("wall", {4.f, 4.f, 0.1f}), platform::Color(1.f, 0.f, 0.f, 1.f),
               {0.f, 0.f, 1.f});
  Render();
  // Half of white over red keeps red at 255 and lifts green and blue to 0.5 × 255, about 128.
  EXPECT_TRUE(Near(Centre(), {255, 128, 128, 255}, 4)) << "half white over red: " << Centre();
  // The glass ends about 39 pixels from the centre and the wall, being further away but twice as
  // wide, about 52, so 46 meets the wall alone.
  EXPECT_TRUE(Near(At(kPixels.x / 2 + 46, kPixels.y / 2), {255, 0, 0, 255})) << "the wall beside the glass";
}

// A unit quad facing the camera, every vertex on bone 0 (bind pose: identity).
std::shared_ptr<const platform::Mesh> OneBoneQuad() {
  platform::Mesh::Def def;
  def.name = "quad";
  def.positions = {{-0.5f, -0.5f, 0.f}, {-0.5f, 0.5f, 0.f}, {0.5f, 0.5f, 0.f}, {0.5f, -0.5f, 0.f}};
  // Both triangles run clockwise as seen from −Z, where the camera stands. The opposite order
  // would turn the quad's back to it and the quad would be culled.
  def.indices = {0, 1, 2, 0, 2, 3};
  def.boneWeights.assign(4, platform::BoneWeight{});
  def.bindPoses = {glm::mat4(1.f)};
  return platform::Mesh::Create(std::move(def));
}

TEST_F(GlesRendererTest, SkinnedMeshesFollowTheirBones) {
  MakeCamera();
  MakeSun();
  auto& skin = MakeRenderer<platform::SkinnedMeshRenderer>("Body", OneBoneQuad(), platform::Color(1.f, 0.f, 0.f, 1.f));
  skin.GetMaterial().SetFloat(platform::Material::kMainTexture, 0.f);  // an unrelated float changes nothing
  skin.GetMaterial().SetFloat("_BlobShadow", 0.f);
  // The bone starts at its parent's origin, which matches the identity bind pose, so the first
  // frame shows the quad undeformed.
  platform::SceneObject& bone = scene->CreateObject("Bone", &skin.GetTransform());
  skin.bones = {bone};
  Render();
  EXPECT_TRUE(Near(Centre(), {255, 0, 0, 255})) << "bind pose: " << Centre();
  // Moving the bone 1.5 units right moves every vertex with it.
  bone.GetTransform().SetLocalPosition({1.5f, 0.f, 0.f});
  Render();
  EXPECT_TRUE(Near(Centre(), kSky)) << "moved away: " << Centre();
  // Projects the bone's shift to pixels: half the height, 90 pixels, spans 30 degrees, so 1.5
  // units at distance 5 is 0.3 × 90 / tan 30°, about 46. The quad is some 31 pixels wide, so it
  // has left the centre completely.
  const int shifted = kPixels.x / 2 + static_cast<int>(1.5f / 5.f * (kPixels.y / 2) / std::tan(glm::radians(30.f)));
  EXPECT_TRUE(Near(At(shifted, kPixels.y / 2), {255, 0, 0, 255})) << At(shifted, kPixels.y / 2);
}

TEST_F(GlesRendererTest, BlobShadowsDarkenTheGroundUnderRenderersThatAskForOne) {
  struct Case {
    const char* name;
    bool skinned;
    const char* property;  // nullptr: not set
    float radius;
    bool shadow;
  };
  // With the property unset, the kind of renderer decides: skinned ones cast a shadow and rigid
  // ones do not. A radius of 0 turns it off, and a positive one asks for it.
  const Case cases[] = {
      {"skinned, nothing said", true, nullptr, 0.f, true},
      {"skinned, refused", true, "_BlobShadow", 0.f, false},
      {"rigid, nothing said", false, nullptr, 0.f, false},
      {"rigid, asked", false, "_BlobShadow", 0.6f, true},
  };
  for (const Case& c : cases) {
    // Every case gets a new engine so that no earlier object stays in view. The old one is
    // destroyed before the next is made, which leaves `scene` dangling until it is set again
    // below.
    engine.reset();
    engine = std::make_unique<platform::Engine>(platform::Engine::Def{});
    scene = &engine->LoadScene("Shadow", [](platform::Scene&) {});
    platform::Input::SetScreenSize(glm::vec2(kPixels));
    // Looking straight down at white ground; the thing stands to the side, lit by ambient.
    MakeCamera({0.f, 6.f, 0.f}, {90.f, 0.f, 0.f});
    platform::RenderSettings::Of(*scene).ambientLight = platform::Color(1.f);
    MakeRenderer("Ground", platform::MeshBuilder::Plane("ground", 30.f, 30.f), platform::Color(1.f));
    platform::Renderer* thing = nullptr;
    if (c.skinned) {
      auto& skin = MakeRenderer<platform::SkinnedMeshRenderer>("Body", OneBoneQuad(), platform::Color(1.f, 0.f, 0.f, 1.f),
                                                               {0.f, 1.f, 0.f});
      skin.GetTransform().SetEulerAngles({0.f, 90.f, 0.f});  // edge-on from above: only its shadow shows
      thing = &skin;
    } else {
      // The post is thin, covering under two pixels either side of the centre from above, so it
      // cannot hide the point sampled for the shadow.
      thing = &MakeRenderer("Post", platform::MeshBuilder::Box("post", {0.1f, 1.f, 0.1f}),
                            platform::Color(1.f, 0.f, 0.f, 1.f), {0.f, 0.5f, 0.f});
    }
    if (c.property) thing->GetMaterial().SetFloat(c.property, c.radius);
    Render();
    // Beside the thing (which covers the very centre) but inside a shadow's reach.
    const Color32 under = At(kPixels.x / 2 + 3, kPixels.y / 2 + 3);
    // This corner is nearly 6 units from the centre sideways, beyond the shadow but still on the
    // 30-unit ground.
    const Color32 away = At(10, 10);
    EXPECT_TRUE(Near(away, {255, 255, 255, 255})) << c.name << ": away " << away;
    if (c.shadow)
      EXPECT_LT(under.g, 200) << c.name << ": under " << under;
    else
      EXPECT_TRUE(Near(under, {255, 255, 255, 255})) << c.name << ": under " << under;
  }
}

// Looking straight down at a ground that only receives, under a sun slanting 45° towards +x
// (so a thing's shadow lies its height to +x of it): a slab floating 2 up, a crate standing on
// the ground, and a skinned sheet (a fighter's kind of mesh) floating flat.
TEST_F(GlesRendererTest, SunShadowsShadeWhatCastersHideFromTheSunAndOnlyThat) {
  struct Restore {
    ~Restore() { renderer->SetShadows(std::nullopt); }
  } restore;
  const platform::Camera& camera = MakeCamera({0.f, 8.f, 0.f}, {90.f, 0.f, 0.f});
  platform::SceneObject& sunObject = scene->CreateObject("Sun");
  sunObject.GetTransform().LookAt(glm::vec3(1.f, -1.f, 0.f));
  auto& sun = sunObject.AddComponent<platform::Light>();
  sun.intensity = 0.7f;
  platform::RenderSettings::Of(*scene).sun = sun;
  platform::RenderSettings::Of(*scene).ambientLight = platform::Color(0.3f, 0.3f, 0.3f, 1.f);
  MakeRenderer("Ground", platform::MeshBuilder::Plane("ground", 30.f, 30.f), platform::Color(1.f))
      .GetMaterial()
      .SetFloat(platform::Material::kGroundProperty, 1.f);
  MakeRenderer("Slab", platform::MeshBuilder::Box("slab", {1.f, 0.2f, 1.f}), platform::Color(1.f), {0.f, 2.f, 0.f});
  MakeRenderer("Crate", platform::MeshBuilder::Box("crate"), platform::Color(1.f), {-4.f, 0.5f, 0.f});
  auto& sheet = MakeRenderer<platform::SkinnedMeshRenderer>("Sheet", OneBoneQuad(), platform::Color(1.f), {0.f, 2.f, 3.f});
  sheet.GetTransform().SetEulerAngles({90.f, 0.f, 0.f});
  sheet.bones = {scene->CreateObject("Bone", &sheet.GetTransform())};

  const float aspect = static_cast<float>(kPixels.x) / static_cast<float>(kPixels.y);
  const auto at = [&](glm::vec3 world) {
    const glm::vec3 v = camera.WorldToViewportPoint(world, aspect);
    return At(static_cast<int>(v.x * kPixels.x), static_cast<int>((1.f - v.y) * kPixels.y));
  };
  const int lit = static_cast<int>(std::lround((0.3f + 0.7f * std::sqrt(0.5f)) * 255.f));
  const int shaded = static_cast<int>(std::lround(0.3f * 255.f));
  const auto near = [](Color32 c, int value) { return Near(c, {uint8_t(value), uint8_t(value), uint8_t(value), 255}, 4); };

  Render();  // the light tier: nothing shades the ground but the sheet's blob under it
  EXPECT_TRUE(near(at({2.f, 0.f, 0.f}), lit)) << "blob tier, under the slab's sun shadow: " << at({2.f, 0.f, 0.f});
  EXPECT_GT(renderer->LastFrame().shadows, 0);

  renderer->SetShadows(platform::ShadowKind::Sun);
  ASSERT_EQ(renderer->Quality().shadows, platform::ShadowKind::Sun) << renderer->Quality().reason;
  Render();
  EXPECT_EQ(renderer->LastFrame().shadows, 0) << "blobs drawn under sun shadows";
  struct Spot {
    const char* what;
    glm::vec3 world;
    int value;
  };
  const Spot spots[] = {
      {"the slab's shadow", {2.f, 0.f, 0.f}, shaded},
      {"the sheet's shadow", {2.f, 0.f, 3.f}, shaded},
      {"the crate's shadow a hand from its foot", {-3.4f, 0.f, 0.f}, shaded},
      {"the crate's shadow's far end", {-2.65f, 0.f, 0.2f}, shaded},
      {"the sunlit side of the crate's foot", {-4.6f, 0.f, 0.f}, lit},
      {"open ground", {5.f, 0.f, -2.f}, lit},
      {"under the slab, lit from the side", {0.f, 0.f, -0.8f}, lit},
      {"the slab's top", {0.f, 2.1f, 0.f}, lit},
      {"the crate's top", {-4.f, 1.f, 0.f}, lit},
  };
  for (const Spot& s : spots) EXPECT_TRUE(near(at(s.world), s.value)) << s.what << ": " << at(s.world);
  // No acne: every pixel of the sunlit ground round the crate and of the slab's top is lit
  // alike (a map that shaded its own casters would stripe them).
  const auto isLit = [&](Color32 c) { return near(c, lit); };
  const glm::vec3 a = camera.WorldToViewportPoint({-0.4f, 2.1f, -0.4f}, aspect);
  const glm::vec3 b = camera.WorldToViewportPoint({0.4f, 2.1f, 0.4f}, aspect);
  const int x0 = static_cast<int>(std::min(a.x, b.x) * kPixels.x), x1 = static_cast<int>(std::max(a.x, b.x) * kPixels.x);
  const int y0 = static_cast<int>((1.f - std::max(a.y, b.y)) * kPixels.y), y1 = static_cast<int>((1.f - std::min(a.y, b.y)) * kPixels.y);
  EXPECT_EQ(Count(x0, y0, x1, y1, isLit), (x1 - x0) * (y1 - y0)) << "the slab's top";
  EXPECT_EQ(Count(0, 0, kPixels.x, 12, isLit), kPixels.x * 12) << "open ground";
}

TEST_F(GlesRendererTest, ParticlesAreCameraFacingQuadsOfTheirColour) {
  MakeCamera();
  platform::ParticleSystem::Def def;
  // Nothing is emitted until the test calls Emit. With no speed and a ten-second life, that one
  // particle is still at the origin when the frame is drawn.
  def.playOnAwake = false;
  def.shape = platform::ParticleSystem::Shape::Point;
  def.startSpeed = 0.f;
  def.startSize = 1.5f;
  def.startLifetime = 10.f;
  def.startColor = glm::vec4(1.f, 1.f, 0.f, 1.f);
  auto& fx = scene->CreateObject("Sparks").AddComponent<platform::ParticleSystem>(def);
  Render();
  EXPECT_TRUE(Near(Centre(), kSky)) << "no particles yet: " << Centre();
  fx.Emit(1);
  Render();
  EXPECT_EQ(renderer->LastFrame().particles, 1);
  EXPECT_TRUE(Near(Centre(), {255, 255, 0, 255}, 8)) << Centre();
  // At distance 5 a size of 1.5 reaches about 23 pixels from the centre, while this point is 140
  // away.
  EXPECT_TRUE(Near(At(20, kPixels.y / 2), kSky)) << "a particle covers only its size";
}

// A figure (a skinned body and what hangs under its outermost object) behind something else
// shows through it in the silhouette colour; behind its own parts it does not, even when
// another figure of the same mesh (an enemy's twin) is drawn nearer the camera. A fighter that
// stands inside a level is a figure of its own: the level's floor behind another fighter does
// not count as that fighter hidden.
TEST_F(GlesRendererTest, HiddenFiguresShowThroughOthersButNotThroughThemselves) {
  struct Case {
    const char* name;
    bool wall;       // a green box between the camera and the figure
    bool ownShield;  // a green box in front of the body, under the figure's own object
    bool twin;       // a second figure of the same mesh off to the side, nearer the camera
    bool level;      // behind the body a level holding a floor and a fighter of its own
    bool silhouette;
    bool ground = false;  // the wall marked as ground: drawn after the figure
  };
  const Case cases[] = {
      {"behind a wall", true, false, false, false, true},
      {"in the open", false, false, false, false, false},
      {"behind its own part", false, true, false, false, false},
      {"behind its own part, with a twin", false, true, true, false, false},
      {"behind a wall, with a twin", true, false, true, false, true},
      {"before a level with its own fighter", false, false, false, true, false},
      {"behind a wall drawn after it", true, false, false, false, true, true},
  };
  for (const Case& c : cases) {
    engine.reset();
    engine = std::make_unique<platform::Engine>(platform::Engine::Def{});
    scene = &engine->LoadScene("Figures", [](platform::Scene&) {});
    platform::Input::SetScreenSize(glm::vec2(kPixels));
    MakeCamera();
    platform::RenderSettings::Of(*scene).ambientLight = platform::Color(1.f);
    auto& body = MakeRenderer<platform::SkinnedMeshRenderer>("Body", OneBoneQuad(), platform::Color(1.f, 0.f, 0.f, 1.f),
                                                             {0.f, 0.f, 2.f});
    body.GetMaterial().SetFloat("_BlobShadow", 0.f);
    body.bones = {scene->CreateObject("Bone", &body.GetTransform())};
    if (c.twin) {
      auto& twin = MakeRenderer<platform::SkinnedMeshRenderer>("Twin", body.mesh, platform::Color(1.f, 0.f, 0.f, 1.f),
                                                               {2.5f, 0.f, 0.f});
      twin.GetMaterial().SetFloat("_BlobShadow", 0.f);
      twin.bones = {scene->CreateObject("TwinBone", &twin.GetTransform())};
    }
    if (c.level) {
      platform::SceneObject& level = scene->CreateObject("Level");
      auto& floor = MakeRenderer("Floor", platform::MeshBuilder::Box("floor", {4.f, 4.f, 0.1f}),
                                 platform::Color(0.f, 1.f, 0.f, 1.f), {0.f, 0.f, 4.f});
      floor.GetTransform().SetParent(&level.GetTransform(), true);
      auto& boss = MakeRenderer<platform::SkinnedMeshRenderer>("Boss", OneBoneQuad(), platform::Color(1.f, 0.f, 0.f, 1.f),
                                                               {1.5f, 0.f, 3.f});
      boss.GetMaterial().SetFloat("_BlobShadow", 0.f);
      boss.bones = {scene->CreateObject("BossBone", &boss.GetTransform())};
      boss.GetTransform().SetParent(&level.GetTransform(), true);
    }
    if (c.wall || c.ownShield) {
      auto& box = MakeRenderer("Box", platform::MeshBuilder::Box("box", {0.6f, 0.6f, 0.2f}),
                               platform::Color(0.f, 1.f, 0.f, 1.f), {0.f, 0.f, 1.f});
      if (c.ownShield) box.GetTransform().SetParent(&body.GetTransform(), true);
      if (c.ground) box.GetMaterial().SetFloat(platform::Material::kGroundProperty, 1.f);
    }
    Render();
    const Color32 centre = Centre();
    if (c.silhouette)
      EXPECT_TRUE(centre.r > 100 && centre.g > 150 && centre.b < 100) << c.name << ": warm over green " << centre;
    else if (c.wall || c.ownShield)
      EXPECT_TRUE(Near(centre, {0, 255, 0, 255})) << c.name << ": " << centre;
    else
      EXPECT_TRUE(Near(centre, {255, 0, 0, 255})) << c.name << ": " << centre;
  }
}

TEST_F(GlesRendererTest, TheRenderScaleSizesTheViewAndThePictureStillFillsTheWindow) {
  using platform::GlesRenderer;
  struct Case {
    glm::ivec2 window;
    float scale;
    glm::ivec2 view;
  };
  const Case cases[] = {
      {{1280, 720}, 0.f, {1280, 720}},  // automatic: full resolution up to 1280 x 720
      {{2340, 1080}, 0.f, {1413, 652}},  // automatic above it: as many pixels, the same shape
      {{1280, 720}, 0.5f, {640, 360}},
      {{1280, 720}, 3.f, {1280, 720}},   // at most full resolution
      {{100, 100}, 0.1f, {25, 25}},      // at least a quarter
      {{0, 0}, 0.5f, {1, 1}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GlesRenderer::ScenePixels(c.window, c.scale), c.view) << c.window.x << "x" << c.window.y << " at " << c.scale;

  MakeCamera();
  platform::RenderSettings::Of(*scene).ambientLight = platform::Color(1.f);
  MakeRenderer("Quad", platform::MeshBuilder::Box("box", {1.f, 1.f, 0.1f}), platform::Color(1.f, 0.f, 0.f, 1.f));
  renderer->SetRenderScale(0.5f);
  Render();
  renderer->SetRenderScale(0.f);
  EXPECT_TRUE(Near(Centre(), {255, 0, 0, 255})) << Centre();
  EXPECT_TRUE(Near(At(2, 2), kSky)) << At(2, 2);
  EXPECT_TRUE(Near(At(kPixels.x - 3, kPixels.y - 3), kSky)) << At(kPixels.x - 3, kPixels.y - 3);
}

TEST_F(GlesRendererTest, ScreenshotsRefuseAPictureOfTheWrongSize) {
  std::string error;
  // Twelve bytes are three pixels of four bytes each, but a 2x2 picture needs sixteen. The second
  // call passes the right amount for one pixel, so there only the missing folder can make it fail.
  const std::vector<std::uint8_t> threePixels(12, 0);
  EXPECT_FALSE(platform::Screenshot::WritePng("/tmp/never.png", 2, 2, threePixels, error));
  EXPECT_NE(error.find("do not make a 2x2 picture"), std::string::npos) << error;
  EXPECT_FALSE(platform::Screenshot::WritePng("/no/such/folder/shot.png", 1, 1, std::vector<std::uint8_t>(4, 0), error));
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
}

}  // namespace
