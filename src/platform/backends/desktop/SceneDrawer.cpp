#include "platform/backends/desktop/SceneDrawer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>

#include "platform/backends/desktop/DriverAllocationScope.h"
#include "platform/backends/desktop/GpuResources.h"
#include "platform/backends/desktop/QuadBatch.h"
#include "platform/backends/desktop/ShadowMap.h"
#include "platform/core/Log.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

namespace platform {

namespace {

// Three builds of one program: TEXTURED samples the material's texture per pixel; without it
// (most of the game's surfaces) no texture is read at all, which a software rasteriser pays per
// pixel; VERTEX_TEXTURE reads it once per vertex, for textures that are one colour over each
// triangle (a palette). Sunlight and fog are worked out per vertex: a plain surface's pixel is
// its interpolated colour and one clamped mix, and the rasteriser interpolates four values.
// Fog follows RenderSettings::FogFactor at the corners; its clamp is per pixel, so a surface
// is exact wherever the fog is linear across it (everywhere before its start, say).
// SUN_SHADOW (with any of the three) keeps the sun's share of the light apart, and each pixel
// takes it only where the sun's shadow map sees the surface: four filtered compares half a
// texel either side of it (a smooth 3 × 3-texel tent; a wider spread shows each tap's steps).
// Against acne the surface is looked up a texel along its normal and a little nearer the sun,
// by more the steeper it stands to the light (a slope bias, capped: a face almost edge-on to
// the sun would otherwise lift whole shadows off their casters, as the depth pass's own slope
// offset does, uncapped, on curved bodies).
const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform float uLit;
uniform vec4 uColor;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uFog;
out vec4 vColor;
out float vFog;
#ifdef TEXTURED
out vec2 vUv;
#endif
#ifdef VERTEX_TEXTURE
uniform sampler2D uTexture;
#endif
#ifdef SUN_SHADOW
uniform mat4 uShadowMatrix;
uniform float uShadowNormalOffset;
uniform float uShadowDepthBias;
out vec3 vSun;
out vec3 vShadow;
#endif
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vec3 n = normalize(uNormalMatrix * aNormal);
  float diffuse = max(dot(n, -uSunDirection), 0.0);
#ifdef SUN_SHADOW
  vColor = vec4(uColor.rgb * mix(vec3(1.0), uAmbient, uLit), uColor.a);
  vSun = uColor.rgb * uSunColor * (diffuse * uLit);
  vShadow = (uShadowMatrix * vec4(world.xyz + n * uShadowNormalOffset, 1.0)).xyz;
  vShadow.z -= uShadowDepthBias * (1.0 + min(sqrt(1.0 - diffuse * diffuse) / max(diffuse, 0.2), 5.0));
#else
  vColor = vec4(uColor.rgb * mix(vec3(1.0), uAmbient + uSunColor * diffuse, uLit), uColor.a);
#endif
#ifdef TEXTURED
  vUv = aUv;
#endif
#ifdef VERTEX_TEXTURE
  vec4 texel = textureLod(uTexture, aUv, 0.0);
  vColor *= texel;
#ifdef SUN_SHADOW
  vSun *= texel.rgb;
#endif
#endif
  vFog = 1.0;
  if (uFog.x > 0.5) {
    float d = distance(world.xyz, uCameraPosition);
    vFog = uFog.z > uFog.y ? (uFog.z - d) / (uFog.z - uFog.y) : (d < uFog.y ? 1.0 : 0.0);
  }
  gl_Position = uViewProjection * world;
}
)";

const char* kLitFragment = R"(
precision highp float;
in vec4 vColor;
in float vFog;
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;
#endif
uniform vec3 uFogColor;
out vec4 outColor;
#ifdef SUN_SHADOW
in vec3 vSun;
in vec3 vShadow;
uniform highp sampler2DShadow uShadowMap;
uniform float uShadowTap;
// How much of the sun reaches the pixel: 1 outside the map's box.
float SunSeen() {
  if (any(lessThanEqual(vShadow.xy, vec2(0.0))) || any(greaterThanEqual(vShadow.xy, vec2(1.0))) || vShadow.z >= 1.0)
    return 1.0;
  float d = uShadowTap;
  return 0.25 * (texture(uShadowMap, vec3(vShadow.xy + vec2(-d, -d), vShadow.z)) +
                 texture(uShadowMap, vec3(vShadow.xy + vec2(d, -d), vShadow.z)) +
                 texture(uShadowMap, vec3(vShadow.xy + vec2(-d, d), vShadow.z)) +
                 texture(uShadowMap, vec3(vShadow.xy + vec2(d, d), vShadow.z)));
}
#endif
void main() {
#ifdef SUN_SHADOW
  vec4 light = vColor + vec4(vSun * SunSeen(), 0.0);
#else
  vec4 light = vColor;
#endif
#ifdef TEXTURED
  vec4 c = texture(uTexture, vUv) * light;
#else
  vec4 c = light;
#endif
  outColor = vec4(mix(uFogColor, c.rgb, clamp(vFog, 0.0, 1.0)), c.a);
}
)";

// Hidden figures: one flat colour, nothing else read.
const char* kFlatVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
uniform mat4 uMatrix;
void main() {
  gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

const char* kFlatFragment = R"(#version 300 es
precision highp float;
uniform vec4 uColor;
out vec4 outColor;
void main() {
  outColor = uColor;
}
)";

// Warm and half covering: reads over the game's shirts and every floor.
constexpr glm::vec4 kSilhouette(1.f, 0.6f, 0.25f, 0.6f);

bool Under(const Transform* t, const Transform& ancestor) {
  for (; t; t = t->Parent())
    if (t == &ancestor) return true;
  return false;
}

// A skinned renderer's figure: the lowest object that holds it and all its bones (a model,
// with the limbs and props hung on its bones), never the level or wave it stands in.
const Transform& FigureRoot(const SkinnedMeshRenderer& skin) {
  const Transform* root = &skin.GetTransform();
  for (const Ref<SceneObject>& bone : skin.bones) {
    const SceneObject* b = bone.Get();
    if (!b) continue;
    while (root->Parent() && !Under(&b->GetTransform(), *root)) root = root->Parent();
  }
  return *root;
}

// A round spot fading from its middle: the blob shadow and the default particle.
std::vector<std::uint8_t> RoundSpot(int size, float hardness, bool whiteRgb) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size * size) * 4);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2.f - 1.f;
      const float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2.f - 1.f;
      const float r = std::sqrt(dx * dx + dy * dy);
      // Full inside radius hardness, zero from radius 1. With hardness 0.4, r = 0.7 gives a = 0.5.
      // Corners lie beyond 1 and are clamped to 0.
      const float a = std::clamp((1.f - r) / (1.f - hardness), 0.f, 1.f);
      const std::size_t i = static_cast<std::size_t>(y * size + x) * 4;
      const std::uint8_t c = whiteRgb ? 255 : 0;
      pixels[i] = pixels[i + 1] = pixels[i + 2] = c;
      pixels[i + 3] = static_cast<std::uint8_t>(std::lround(a * a * (3.f - 2.f * a) * 255.f));
    }
  return pixels;
}

constexpr std::array<glm::vec2, 4> kFullUv{glm::vec2(0.f, 0.f), glm::vec2(1.f, 0.f), glm::vec2(1.f, 1.f),
                                           glm::vec2(0.f, 1.f)};

void DrawSubMesh(const GpuResources::MeshBuffers& buffers, const SubMesh& sub) {
  glBindVertexArray(buffers.vertexArray);
  {
    const DriverAllocationScope driver;
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(sub.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<std::uintptr_t>(sub.indexStart) * sizeof(std::uint32_t)));
  }
  glBindVertexArray(0);
}

}  // namespace

SceneDrawer::SceneDrawer(GpuResources& resources, QuadBatch& quads, UnlitProgram& unlit)
    : resources(resources), quads(quads), unlit(unlit) {}

SceneDrawer::~SceneDrawer() {
  GpuResources::Free(shadowTexture);
  GpuResources::Free(particleTexture);
}

bool SceneDrawer::BuildLit(GlProgram (&programs)[3], const char* name, const char* defines, std::string& error) {
  const char* const variants[][2] = {{"", ""}, {" textured", "#define TEXTURED\n"},
                                      {" vertex-textured", "#define VERTEX_TEXTURE\n"}};
  for (std::size_t i = 0; i < std::size(programs); ++i) {
    const std::string head = std::string("#version 300 es\n") + defines + variants[i][1];
    if (!programs[i].Build(std::string(name) + variants[i][0], (head + kLitVertex).c_str(),
                           (head + kLitFragment).c_str(), error))
      return false;
  }
  return true;
}

bool SceneDrawer::Build(std::string& error) {
  if (!BuildLit(lit, "lit", "", error)) return false;
  if (!flat.Build("flat", kFlatVertex, kFlatFragment, error)) return false;
  constexpr int kSpot = 64;
  shadowTexture = GpuResources::UploadRgba(kSpot, kSpot, RoundSpot(kSpot, 0.4f, false).data());
  particleTexture = GpuResources::UploadRgba(kSpot, kSpot, RoundSpot(kSpot, 0.35f, true).data());
  return true;
}

bool SceneDrawer::SetSunShadows(bool on, std::string& error) {
  if (on && !sunMap) {
    auto map = std::make_unique<ShadowMap>();
    if (!map->Build(error) || !BuildLit(sunLit, "lit sun-shadowed", "#define SUN_SHADOW\n", error)) return false;
    sunMap = std::move(map);
  }
  sunShadows = on;
  return true;
}

bool SceneDrawer::CastSunShadows(Scene& scene, const RenderView& view, RenderStats& stats) {
  const Light* sun = RenderSettings::Of(scene).ActiveSun();
  // No sun, or one from below the horizon: nothing to cast, the blobs stay.
  if (!sun || sun->intensity <= 0.f || sun->Direction().y > -0.05f) return false;
  const auto ground = std::find_if(opaque.begin(), opaque.end(), [](const Item& item) { return item.ground; });
  const float groundHeight = ground == opaque.end() ? 0.f : ground->renderer->WorldMatrix()[3].y;
  sunMap->Begin(ShadowMap::Fit(sun->Direction(), view, groundHeight));
  // The ground only receives: nothing stands under it.
  for (const Item& item : opaque) {
    if (item.ground) continue;
    const Renderer& r = *item.renderer;
    const std::shared_ptr<const Mesh>& mesh = *item.mesh;
    if (mesh->IsSkinned()) UploadSkin(r, mesh);
    sunMap->SetModel(mesh->IsSkinned() ? glm::mat4(1.f) : r.WorldMatrix());
    DrawSubMesh(resources.MeshFor(mesh), mesh->SubMeshes()[item.subMesh]);
    ++stats.drawCalls;
  }
  sunMap->End();
  return true;
}

void SceneDrawer::SetLighting(Scene& scene, const RenderView& view) {
  const RenderSettings& settings = RenderSettings::Of(scene);
  const Light* sun = settings.ActiveSun();
  sunDirection = sun && sun->intensity > 0.f ? sun->Direction() : glm::vec3(0.f, -1.f, 0.f);
  if (sunCast) {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, sunMap->Texture());
    glActiveTexture(GL_TEXTURE0);
    for (GlProgram& program : sunLit) {
      program.Use();
      program.Set("uShadowMap", 1);
      program.Set("uShadowMatrix", sunMap->WorldToMap());
      program.Set("uShadowTap", 0.5f / static_cast<float>(ShadowMap::kSize));
      program.Set("uShadowNormalOffset", sunMap->Texel());
      program.Set("uShadowDepthBias", sunMap->TexelDepth());
    }
  }
  for (GlProgram& program : sunCast ? sunLit : lit) {
    program.Use();
    program.Set("uViewProjection", view.viewProjection);
    program.Set("uTexture", 0);
    program.Set("uSunDirection", sun ? sun->Direction() : glm::vec3(0.f, -1.f, 0.f));
    program.Set("uSunColor", sun ? glm::vec3(sun->color) * std::max(sun->intensity, 0.f) : glm::vec3(0.f));
    program.Set("uAmbient", glm::vec3(settings.ambientLight));
    program.Set("uCameraPosition", view.cameraPosition);
    program.Set("uFog", glm::vec3(settings.fog ? 1.f : 0.f, settings.fogStartDistance, settings.fogEndDistance));
    program.Set("uFogColor", glm::vec3(settings.fogColor));
  }
  current = nullptr;
}

std::span<const glm::vec3> SceneDrawer::Skin(const Renderer& renderer, const Mesh& mesh) {
  for (std::size_t k = 0; k < bentCount; ++k)
    if (bent[k].renderer == &renderer) return bent[k].vertices;
  if (bentCount == bent.size()) bent.emplace_back();
  BentShape& shape = bent[bentCount++];
  shape.renderer = &renderer;
  std::vector<glm::vec3>& out = shape.vertices;
  const auto& skin = static_cast<const SkinnedMeshRenderer&>(renderer);
  const std::vector<glm::mat4> matrices = skin.SkinMatrices();
  const glm::mat4 own = renderer.WorldMatrix();
  const std::size_t n = mesh.VertexCount();
  out.resize(n * 2);
  for (std::size_t i = 0; i < n; ++i) {
    const BoneWeight& w = mesh.BoneWeights()[i];
    glm::mat4 m(0.f);
    float total = 0.f;
    for (int k = 0; k < 4; ++k) {
      if (w.weights[k] <= 0.f || w.bones[k] >= matrices.size()) continue;
      m += matrices[w.bones[k]] * w.weights[k];
      total += w.weights[k];
    }
    if (total <= 0.f) m = own;
    out[i * 2] = glm::vec3(m * glm::vec4(mesh.Positions()[i], 1.f));
    out[i * 2 + 1] = glm::mat3(m) * mesh.Normals()[i];
  }
  return out;
}

void SceneDrawer::UploadSkin(const Renderer& r, const std::shared_ptr<const Mesh>& mesh) {
  const GpuResources::MeshBuffers& buffers = resources.MeshFor(mesh);
  auto held = std::find_if(skinBufferHolds.begin(), skinBufferHolds.end(),
                           [&](const auto& h) { return h.first == buffers.skinBuffer; });
  if (held != skinBufferHolds.end() && held->second == &r) return;
  resources.WriteSkin(buffers, Skin(r, *mesh));
  if (held == skinBufferHolds.end())
    skinBufferHolds.emplace_back(buffers.skinBuffer, &r);
  else
    held->second = &r;
}

const std::shared_ptr<const Mesh>& SceneDrawer::Drawn(const Renderer& r) const {
  const std::shared_ptr<const Mesh>* mesh = &r.mesh;
  if (!(*mesh)->Coarser()) return *mesh;
  // Its bounds' height through the renderer's scale, at its distance, through the lens.
  const glm::mat4 world = r.WorldMatrix();
  const glm::vec3 lo = (*mesh)->BoundsMin(), hi = (*mesh)->BoundsMax();
  const glm::vec3 centre(world * glm::vec4((lo + hi) * 0.5f, 1.f));
  const float distance = std::max(glm::distance(centre, frameView->cameraPosition), 1e-3f);
  const float pixels = (hi.y - lo.y) * glm::length(glm::vec3(world[1])) * std::abs(frameView->projection[1][1]) *
                       0.5f * static_cast<float>(frameView->pixels.y) / distance;
  while ((*mesh)->Coarser() && pixels < (*mesh)->CoarserBelowPixels()) mesh = &(*mesh)->Coarser();
  return *mesh;
}

void SceneDrawer::DrawItem(const Item& item, RenderStats& stats) {
  const Renderer& r = *item.renderer;
  const std::shared_ptr<const Mesh>& mesh = *item.mesh;
  const GpuResources::MeshBuffers& buffers = resources.MeshFor(mesh);
  const Material& m = *item.material;
  GlProgram& program = (sunCast ? sunLit : lit)[!item.texture ? 0 : item.perVertex ? 2 : 1];
  if (current != &program) {
    program.Use();
    current = &program;
  }
  if (mesh->IsSkinned()) {
    UploadSkin(r, mesh);
    program.Set("uModel", glm::mat4(1.f));
    program.Set("uNormalMatrix", glm::mat3(1.f));
  } else {
    const glm::mat4 world = r.WorldMatrix();
    program.Set("uModel", world);
    program.Set("uNormalMatrix", glm::inverseTranspose(glm::mat3(world)));
  }
  if (m.shader != Material::kDefaultShader && m.shader != "unlit" && reported.insert("shader:" + m.shader).second)
    Log::Write("GlesRenderer: no shader '" + m.shader + "' (material '" + m.name + "'); drawing it lit");
  program.Set("uLit", m.shader == "unlit" ? 0.f : 1.f);
  program.Set("uColor", m.color);
  if (item.texture) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, resources.TextureFor(item.texture));
  }
  glStencilFunc(GL_ALWAYS, item.figure, 0xFF);
  const SubMesh& sub = mesh->SubMeshes()[item.subMesh];
  DrawSubMesh(buffers, sub);
  ++stats.drawCalls;
  stats.triangles += sub.indexCount / 3;
}

int SceneDrawer::FigureOf(const Renderer& r) const {
  for (std::size_t i = 0; i < figures.size(); ++i)
    if (Under(&r.GetTransform(), *figures[i].root)) return static_cast<int>(i) + 1;
  return 0;
}

void SceneDrawer::DrawHiddenFigures(const RenderView& view, RenderStats& stats) {
  if (figures.empty()) return;
  // Only what lies behind something else, and never behind the figure itself: its own
  // pixels carry its number. A drawn pixel takes the number too, so overlapping parts of one
  // figure blend once.
  glDepthFunc(GL_GREATER);
  glStencilFunc(GL_NOTEQUAL, 0, 0xFF);
  glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
  flat.Use();
  for (const Item& item : opaque) {
    if (!item.figure) continue;
    const Renderer& r = *item.renderer;
    const std::shared_ptr<const Mesh>& mesh = *item.mesh;
    if (mesh->IsSkinned()) UploadSkin(r, mesh);
    const GpuResources::MeshBuffers& buffers = resources.MeshFor(mesh);
    flat.Set("uMatrix", mesh->IsSkinned() ? view.viewProjection : view.viewProjection * r.WorldMatrix());
    flat.Set("uColor", figures[static_cast<std::size_t>(item.figure - 1)].silhouette);
    glStencilFunc(GL_NOTEQUAL, item.figure, 0xFF);
    const SubMesh& sub = mesh->SubMeshes()[item.subMesh];
    DrawSubMesh(buffers, sub);
    ++stats.drawCalls;
  }
  glDepthFunc(GL_LEQUAL);
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  current = nullptr;
}

void SceneDrawer::CollectShadow(const Renderer& r) {
  const Material* first = r.DrawnMaterial(0);
  float radius = 0.f;
  const bool asked = first && first->HasFloat(kBlobShadowProperty);
  if (asked) radius = first->GetFloat(kBlobShadowProperty);
  if (!asked && !r.mesh->IsSkinned()) return;

  glm::vec3 lo(0.f), hi(0.f);
  if (r.mesh->IsSkinned()) {
    const std::span<const glm::vec3> shape = Skin(r, *Drawn(r));
    lo = hi = shape[0];
    for (std::size_t i = 0; i < shape.size(); i += 2) {
      lo = glm::min(lo, shape[i]);
      hi = glm::max(hi, shape[i]);
    }
  } else {
    const glm::mat4 world = r.WorldMatrix();
    const glm::vec3 a = r.mesh->BoundsMin(), b = r.mesh->BoundsMax();
    for (int k = 0; k < 8; ++k) {
      const glm::vec3 corner(k & 1 ? b.x : a.x, k & 2 ? b.y : a.y, k & 4 ? b.z : a.z);
      const glm::vec3 w(world * glm::vec4(corner, 1.f));
      lo = k == 0 ? w : glm::min(lo, w);
      hi = k == 0 ? w : glm::max(hi, w);
    }
  }
  // As wide as the body is across at its widest.
  if (!asked) radius = 0.5f * std::max(hi.x - lo.x, hi.z - lo.z);
  if (radius <= 0.f) return;
  // A model built of parts (a skinned body over separate legs) stands where its outermost
  // object is placed: the shadow goes down to that ground if the part ends above it.
  const Transform* outermost = &r.GetTransform();
  while (outermost->Parent()) outermost = outermost->Parent();
  const float ground = std::min(lo.y, outermost->Position().y);
  shadows.push_back({glm::vec3((lo.x + hi.x) * 0.5f, ground + 0.02f, (lo.z + hi.z) * 0.5f), radius,
                     std::max(hi.y - ground, 0.f)});
}

void SceneDrawer::DrawShadows(const RenderView& view, RenderStats& stats) {
  if (shadows.empty()) return;
  // A low sun casts the blob away from itself and draws it out: half the thing's height
  // along the light's slant (at most 1.5 to 1), so the blob still lies under its feet.
  const glm::vec2 across(sunDirection.x, sunDirection.z);
  const float slant = glm::length(across) > 1e-4f ? std::min(glm::length(across) / std::max(-sunDirection.y, 1e-4f), 1.5f) : 0.f;
  const glm::vec3 along = slant > 0.f ? glm::vec3(across.x, 0.f, across.y) / glm::length(across) : glm::vec3(1.f, 0.f, 0.f);
  const glm::vec3 side(-along.z, 0.f, along.x);
  for (const Shadow& s : shadows) {
    const float reach = slant * s.height * 0.5f;
    const glm::vec3 c = s.centre + along * (reach * 0.5f);
    const glm::vec3 u = along * (s.radius + reach * 0.5f), v = side * s.radius;
    quads.Add({c - u - v, c + u - v, c + u + v, c - u + v}, kFullUv, glm::vec4(1.f, 1.f, 1.f, 0.55f));
  }
  unlit.Begin(view.viewProjection);
  glDisable(GL_CULL_FACE);
  // The shadow sits on the ground it is drawn over; pulled towards the camera, it never flickers.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1.f, -4.f);
  stats.shadows += unlit.Flush(quads, shadowTexture);
  ++stats.drawCalls;
  glDisable(GL_POLYGON_OFFSET_FILL);
  glEnable(GL_CULL_FACE);
}

void SceneDrawer::DrawParticles(Scene& scene, const RenderView& view, RenderStats& stats) {
  for (const ParticleSystem* system : scene.FindComponents<ParticleSystem>()) {
    if (!system->Enabled() || system->ParticleCount() == 0) continue;
    const glm::mat4 toWorld = system->SimulationToWorld();
    for (const Particle& p : system->Particles()) {
      const glm::vec3 centre(toWorld * glm::vec4(p.position, 1.f));
      const float half = p.size * 0.5f;
      const float angle = glm::radians(p.rotation);
      const glm::vec3 right = (std::cos(angle) * view.right + std::sin(angle) * view.up) * half;
      const glm::vec3 up = (-std::sin(angle) * view.right + std::cos(angle) * view.up) * half;
      quads.Add({centre - right - up, centre + right - up, centre + right + up, centre - right + up}, kFullUv,
                p.color);
    }
  }
  if (quads.Empty()) return;
  unlit.Begin(view.viewProjection);
  glDisable(GL_CULL_FACE);
  stats.particles += unlit.Flush(quads, particleTexture);
  ++stats.drawCalls;
  glEnable(GL_CULL_FACE);
}

void SceneDrawer::Draw(Scene& scene, const RenderView& view, RenderStats& stats) {
  frameView = &view;
  bentCount = 0;
  // Buffers made or freed since the last frame may reuse a name: nothing is taken as held.
  skinBufferHolds.clear();
  shadows.clear();
  opaque.clear();
  seeThrough.clear();
  figures.clear();
  const std::vector<Renderer*> renderers = scene.FindComponents<Renderer>();
  for (const Renderer* r : renderers) {
    if (!r->IsVisible() || !r->mesh->IsSkinned() || figures.size() >= kMaxFigures) continue;
    if (FigureOf(*r)) continue;
    figures.push_back({&FigureRoot(static_cast<const SkinnedMeshRenderer&>(*r)), kSilhouette});
  }
  for (const Renderer* r : renderers) {
    if (!r->IsVisible()) continue;
    ++stats.renderers;
    const int figure = figures.empty() ? 0 : FigureOf(*r);
    const std::size_t slots = std::min(r->MaterialCount(), r->mesh->SubMeshes().size());
    const float distance = glm::distance(view.cameraPosition, glm::vec3(r->WorldMatrix()[3]));
    const std::shared_ptr<const Mesh>& drawn = Drawn(*r);
    for (std::size_t i = 0; i < slots; ++i) {
      const Material* m = r->DrawnMaterial(i);
      if (!m || m->color.a <= 0.f) continue;
      const bool perVertex = m->GetFloat(Material::kPerVertexTextureProperty) > 0.f;
      const bool ground = m->GetFloat(Material::kGroundProperty) > 0.f;
      (m->color.a < 1.f ? seeThrough : opaque).push_back({r, &drawn, m, m->MainTexture(), i, distance, figure, perVertex, ground});
    }
  }
  // Near to far so the depth test spares hidden pixels their shading: plain surfaces (no
  // texture read per pixel) before textured ones, everything else before the figures (so it
  // needs no stencil), and the ground, which covers most of the frame, after all that stands
  // on it.
  std::sort(opaque.begin(), opaque.end(), [](const Item& a, const Item& b) {
    if (a.Pass() != b.Pass()) return a.Pass() < b.Pass();
    return a.distance < b.distance;
  });
  std::stable_sort(seeThrough.begin(), seeThrough.end(),
                   [](const Item& a, const Item& b) { return a.distance > b.distance; });
  sunCast = sunShadows && CastSunShadows(scene, view, stats);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  // A face (a, b, c) faces where cross(b - a, c - a) points; the view's mirrored z makes
  // such a face wind clockwise on screen.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);
  SetLighting(scene, view);
  // Each figure's pixels carry its number in the stencil, and whatever draws over them after
  // the figures clears it to 0; what draws before them leaves the stencil as it was cleared,
  // so it draws without one (a cheaper pixel for a software rasteriser).
  glDisable(GL_STENCIL_TEST);
  glStencilMask(0xFF);
  glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
  bool stencil = false;
  for (const Item& item : opaque) {
    if (!stencil && item.Pass() >= 2) {
      glEnable(GL_STENCIL_TEST);
      stencil = true;
    }
    DrawItem(item, stats);
  }
  glEnable(GL_STENCIL_TEST);

  // Silhouettes, shadows and everything see-through blend over what is drawn and do not hide
  // what follows.
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  DrawHiddenFigures(view, stats);
  glDisable(GL_STENCIL_TEST);
  // Under the sun's map every caster shades for itself.
  if (!sunCast) {
    for (const Renderer* r : renderers)
      if (r->IsVisible()) CollectShadow(*r);
    DrawShadows(view, stats);
  }
  if (!seeThrough.empty()) {
    SetLighting(scene, view);
    for (const Item& item : seeThrough) DrawItem(item, stats);
  }
  DrawParticles(scene, view, stats);
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  if (sunCast) {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
  }
}

}  // namespace platform
