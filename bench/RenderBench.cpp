#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include "app/Autoplay.h"
#include "app/RegisterScenes.h"
#include "app/RunDevices.h"
#include "match/GameController.h"
#include "match/PlayerPrefsKey.h"
#include "platform/backends/desktop/DesktopWindow.h"
#include "platform/backends/desktop/GlesRenderer.h"
#include "platform/backends/desktop/Screenshot.h"
#include "platform/backends/headless/NullAudioOutput.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

using namespace platform;

namespace {

// Used for the window, the input's screen size, the render target and the screenshot, which all
// have to agree.
constexpr glm::ivec2 kFrame{1280, 720};

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A capsule body bent by two bones, hips (below its middle) and chest (above).
std::shared_ptr<const Mesh> SkinnedBody() {
  // The capsule's geometry is copied into a new definition because bone weights have to be added,
  // one entry per vertex and in the same order as the positions.
  std::shared_ptr<const Mesh> capsule = MeshBuilder::Capsule("body", 0.35f, 1.8f, 32, 12);
  Mesh::Def def;
  def.name = "skinned body";
  def.positions = capsule->Positions();
  def.normals = capsule->Normals();
  def.uvs = capsule->Uvs();
  def.indices = capsule->Indices();
  for (const glm::vec3& p : def.positions) {
    BoneWeight w;
    // Blends from hips to chest across the middle unit of height. At y = -0.5 or lower t is 0 and
    // the hips carry the vertex alone, at 0.25 the chest takes 0.75, and from 0.5 up it takes
    // everything. The two weights always add up to 1.
    const float t = std::clamp(p.y + 0.5f, 0.f, 1.f);
    w.bones = {0, 1, 0, 0};
    w.weights = {1.f - t, t, 0.f, 0.f};
    def.boneWeights.push_back(w);
  }
  // Identity bind poses mean that both bones rest at the body's own origin. BuildArena matches
  // this by giving the hips and chest no offset; moving them would shift the body.
  def.bindPoses = {glm::mat4(1.f), glm::mat4(1.f)};
  return Mesh::Create(std::move(def));
}

// Makes a new material on every call, so objects coloured this way do not share one. Without a
// texture the main texture is left untouched.
std::shared_ptr<const Material> Colored(Color color, std::shared_ptr<const Texture> texture = nullptr) {
  auto m = std::make_shared<Material>("bench");
  m->color = color;
  if (texture) m->SetMainTexture(std::move(texture));
  return m;
}

// Rocks a bone from side to side so that the skinning has a changing pose to work on in every
// frame. The swing reaches 20 degrees each way and repeats about every 2.1 s (2π / 3).
class Sway : public Component {
 public:
  // In seconds; a different starting value puts each fighter at another point of the swing.
  float phase = 0.f;

 protected:
  void OnUpdate() override {
    phase += Time::deltaTime();
    GetTransform().SetLocalEulerAngles({0.f, 0.f, 20.f * std::sin(phase * 3.f)});
  }
};

// An arena like a level's: a ground of 2 × 40 × 40 triangles, crates, four skinned fighters
// with their shadows, a spark effect, and a screen of UI with labels; about 9,500 triangles.
void BuildArena(Scene& scene) {
  SceneObject& cam = scene.CreateObject("Main Camera");
  // From a height of 6, a downward tilt of 25 degrees meets the ground about 13 units ahead, near
  // z = 2, between the fighters at z = 0 and the crates from z = 6.
  cam.GetTransform().SetPosition({0.f, 6.f, -11.f});
  cam.GetTransform().SetEulerAngles({25.f, 0.f, 0.f});
  cam.AddComponent<Camera>().isMain = true;
  SceneObject& sunObject = scene.CreateObject("Sun");
  sunObject.GetTransform().SetEulerAngles({50.f, -30.f, 0.f});
  RenderSettings& settings = RenderSettings::Of(scene);
  settings.sun = sunObject.AddComponent<Light>();
  settings.fog = true;
  settings.fogStartDistance = 10.f;
  settings.fogEndDistance = 40.f;
  settings.fogColor = ColorFromBytes(120, 165, 215);

  // Eight by eight squares of 8 texels each, written row by row. Texel (9, 0) gives 1 + 0, which
  // is odd, and takes the darker green.
  std::vector<Color32> checker;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      checker.push_back(((x / 8 + y / 8) % 2) ? Color32{90, 140, 80, 255} : Color32{110, 160, 95, 255});
  auto& ground = scene.CreateObject("Ground").AddComponent<MeshRenderer>();
  ground.mesh = MeshBuilder::Plane("ground", 40.f, 40.f, 40);
  ground.SetSharedMaterials({Colored(Color(1.f), Texture::Create("checker", 64, 64, checker))});

  // All twelve crates share this mesh, but each gets a material of its own.
  auto crate = MeshBuilder::Box("crate");
  for (int i = 0; i < 12; ++i) {
    SceneObject& o = scene.CreateObject("Crate");
    o.GetTransform().SetPosition({-9.f + 1.6f * static_cast<float>(i), 0.5f, 6.f + static_cast<float>(i % 3)});
    auto& r = o.AddComponent<MeshRenderer>();
    r.mesh = crate;
    r.SetSharedMaterials({Colored(ColorFromBytes(170, 120, 70))});
  }

  auto body = SkinnedBody();
  const Color shirts[] = {ColorFromBytes(220, 60, 50), ColorFromBytes(60, 90, 220), ColorFromBytes(60, 90, 220),
                          ColorFromBytes(60, 90, 220)};
  for (int i = 0; i < 4; ++i) {
    SceneObject& fighter = scene.CreateObject("Fighter");
    // Half of the body's 1.8 height, which sets its lower end on the ground.
    fighter.GetTransform().SetPosition({-3.f + 2.f * static_cast<float>(i), 0.9f, 0.f});
    SceneObject& hips = scene.CreateObject("Hips", &fighter.GetTransform());
    SceneObject& chest = scene.CreateObject("Chest", &hips.GetTransform());
    chest.AddComponent<Sway>().phase = static_cast<float>(i);
    auto& skin = fighter.AddComponent<SkinnedMeshRenderer>();
    skin.mesh = body;
    // The order is fixed by SkinnedBody: bone 0 is the hips and bone 1 the chest. Swapping them
    // would bend the body the wrong way round.
    skin.bones = {hips, chest};
    skin.SetSharedMaterials({Colored(shirts[i])});
  }

  ParticleSystem::Def sparks;
  sparks.rateOverTime = 60.f;
  sparks.startLifetime = 2.f;
  sparks.startSpeed = 2.f;
  sparks.startSize = 0.25f;
  sparks.startColor = glm::vec4(1.f, 0.85f, 0.2f, 1.f);
  sparks.alphaOverLifetime = {1.f, 0.f};
  SceneObject& fx = scene.CreateObject("Sparks");
  fx.GetTransform().SetPosition({0.f, 1.5f, 0.f});
  fx.GetTransform().SetEulerAngles({-90.f, 0.f, 0.f});
  fx.AddComponent<ParticleSystem>(sparks);

  SceneObject& canvas = scene.CreateObject("Canvas");
  // The same size as the frame, so the positions below can be read as pixels.
  canvas.AddComponent<Canvas>().referenceResolution = {1280.f, 720.f};
  for (int i = 0; i < 8; ++i) {
    SceneObject& cell = scene.CreateObject("Cell", &canvas.GetTransform());
    auto& r = cell.AddComponent<UiRect>();
    r.SetAnchors({0.5f, 1.f}, {0.5f, 1.f});
    r.SetSizeDelta({40.f, 16.f});
    // Centres run from -175 to 175 in steps of 50, so the row is centred and the 40 wide cells
    // stand 10 apart.
    r.SetAnchoredPosition({-175.f + 50.f * static_cast<float>(i), -30.f});
    cell.AddComponent<Image>().color = i < 3 ? ColorFromBytes(250, 200, 40) : ColorFromBytes(40, 40, 40, 180);
  }
  const char* labels[] = {"WAVE 1", "Coins: 2500", "Level 3", "12"};
  for (int i = 0; i < 4; ++i) {
    SceneObject& o = scene.CreateObject(labels[i], &canvas.GetTransform());
    auto& r = o.AddComponent<UiRect>();
    r.SetAnchors({0.f, 1.f}, {0.f, 1.f});
    r.SetPivot({0.f, 1.f});
    r.SetSizeDelta({300.f, 50.f});
    r.SetAnchoredPosition({20.f, -70.f - 50.f * static_cast<float>(i)});
    auto& t = o.AddComponent<Text>(labels[i]);
    t.fontSize = 32.f;
    t.color = Color(1.f);
  }
}

// The renderer needs the window's GL context. Members are destroyed in reverse order, so declaring
// the window first makes the renderer go before it.
struct Gl {
  std::unique_ptr<DesktopWindow> window;
  std::unique_ptr<GlesRenderer> renderer;
  std::string error;
};

// The setup runs once per process, and a failure is kept as well: later calls return the same
// empty renderer with its error text.
Gl& Context() {
  static Gl gl = [] {
    // The last argument of 0 leaves a value that is already set alone, so another video driver can
    // be chosen from outside. It has to be set before the window is created.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Gl made;
    made.window = DesktopWindow::Create({.width = kFrame.x, .height = kFrame.y, .vsync = false}, made.error);
    if (made.window) made.renderer = GlesRenderer::Create({}, made.error);
    return made;
  }();
  return gl;
}

// One whole desktop frame at 1280 × 720: the frame loop and the draw, finished on the GPU
// (with Mesa's software renderer the CPU does the drawing).
void BM_RenderArenaFrame(benchmark::State& state) {
  Gl& gl = Context();
  if (!gl.renderer) {
    state.SkipWithError(("no GL context: " + gl.error).c_str());
    return;
  }
  Engine engine(Engine::Def{});
  Input::SetScreenSize(glm::vec2(kFrame));
  engine.LoadScene("Arena", BuildArena);
  for (int i = 0; i < 30; ++i) {  // particles in flight, every upload and text block made
    engine.Frame(1.0 / 60.0);
    gl.renderer->Render(engine.ActiveScene(), kFrame);
  }
  gl.renderer->Finish();
  for (auto _ : state) {
    engine.Frame(1.0 / 60.0);
    gl.renderer->Render(engine.ActiveScene(), kFrame);
    gl.renderer->Finish();
  }
  state.counters["triangles"] = static_cast<double>(gl.renderer->LastFrame().triangles);
  state.counters["draw_calls"] = gl.renderer->LastFrame().drawCalls;
  if (const char* file = std::getenv("GUMBRAWL_BENCH_PNG")) Screenshot::Capture(file, kFrame, gl.error);
}
// Real time: the main thread only records the draws; Mesa's rasteriser threads do the work.
BENCHMARK(BM_RenderArenaFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

namespace {

// The game scene on level `level`'s first wave, three seconds in under the bot (the wave
// screenshot's moment): its fighters, arena, HUD and effects. Each timed frame moves the game
// on by a millisecond only, so every repetition draws the same fight.
void RenderGameWave(benchmark::State& state, int level, float renderScale, int samples,
                    std::optional<ShadowKind> shadows = std::nullopt) {
  Gl& gl = Context();
  if (!gl.renderer) {
    state.SkipWithError(("no GL context: " + gl.error).c_str());
    return;
  }
  gl.renderer->SetRenderScale(renderScale);
  gl.renderer->SetSamples(samples);
  gl.renderer->SetShadows(shadows);
  if (shadows && gl.renderer->Quality().shadows != *shadows) {
    state.SkipWithError(("the shadows asked for cannot be had: " + gl.renderer->Quality().reason).c_str());
    return;
  }
  NALVEX::Gumbrawl::RegisterScenes();
  // The game's own services, silent, with test ads that close themselves.
  const NALVEX::Gumbrawl::RunDevices devices(std::make_unique<NullAudioOutput>(), nullptr, "gumbrawl-bench",
                                             NALVEX::Gumbrawl::RunDevices::AdClose::Itself);
  Engine engine(Engine::Def{});
  // Stored progress puts the match on the level's first wave, as a player who got there finds it.
  engine.GetSettings().SetInt(NALVEX::Gumbrawl::PlayerPrefsKey::LevelIndex, level);
  engine.GetSettings().SetInt(NALVEX::Gumbrawl::PlayerPrefsKey::SubLevelIndex, 0);
  Input::SetScreenSize(glm::vec2(kFrame));
  if (!engine.LoadScene("SampleScene")) {
    state.SkipWithError("the game scene did not build");
    return;
  }
  NALVEX::Gumbrawl::Autoplay::Attach(engine);
  for (int i = 0; i < 100; ++i) {
    engine.Frame(1.0 / 30.0);
    gl.renderer->Render(engine.ActiveScene(), kFrame);
  }
  const NALVEX::Gumbrawl::GameController* match = NALVEX::Gumbrawl::GameController::instance.Get();
  if (!match || match->LevelIndex() != level) {
    state.SkipWithError("the match is not on the level asked for");
    return;
  }
  gl.renderer->Finish();
  const double cpuBefore = ProcessCpuSeconds();
  for (auto _ : state) {
    engine.Frame(0.001);
    gl.renderer->Render(engine.ActiveScene(), kFrame);
    gl.renderer->Finish();
  }
  // Every thread's CPU, the rasteriser's included: steadier than the real time on a busy machine.
  state.counters["process_cpu_ms"] =
      benchmark::Counter((ProcessCpuSeconds() - cpuBefore) * 1e3 / static_cast<double>(state.iterations()));
  state.counters["triangles"] = static_cast<double>(gl.renderer->LastFrame().triangles);
  state.counters["draw_calls"] = gl.renderer->LastFrame().drawCalls;
  state.counters["scene_width"] = GlesRenderer::ScenePixels(kFrame, renderScale).x;
  if (const char* prefix = std::getenv("GUMBRAWL_BENCH_WAVE_PNG"))
    Screenshot::Capture(std::string(prefix) + "-" + std::to_string(level) + ".png", kFrame, gl.error);
  gl.renderer->SetRenderScale(0.f);
  gl.renderer->SetSamples(0);
  gl.renderer->SetShadows(std::nullopt);
}

}  // namespace

// Each arena's first wave at the game's own settings (the context's tier). Argument: the level.
void BM_RenderArenaWave(benchmark::State& state) { RenderGameWave(state, static_cast<int>(state.range(0)), 0.f, 0); }
BENCHMARK(BM_RenderArenaWave)
    ->ArgName("level")
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Level 0's first wave at other render scales and sample counts. Arguments: the render scale
// in percent (0: the game's automatic default) and the samples per pixel.
void BM_RenderFightingWave(benchmark::State& state) {
  RenderGameWave(state, 0, static_cast<float>(state.range(0)) / 100.f, static_cast<int>(state.range(1)));
}
BENCHMARK(BM_RenderFightingWave)
    ->ArgNames({"scale", "samples"})
    ->Args({100, 1})
    ->Args({75, 1})
    ->Args({50, 1})
    ->Args({0, 4})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Level 0's first wave at the full tier, whatever the context: sun shadows and 4× multisampling.
void BM_RenderFullTier(benchmark::State& state) { RenderGameWave(state, 0, 0.f, 4, ShadowKind::Sun); }
BENCHMARK(BM_RenderFullTier)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
