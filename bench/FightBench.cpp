/*
 * Times single frames of a fight in a scene put together in code, with engine and game running as
 * one. Fight builds the scene and keeps pointers to the parts the benchmark drives. BM_FightFrame
 * starts the match, adds the extra enemies and warms up. From then on Steer sets the attack input
 * from the enemies' warning flags before each frame, and the frame advances everything. If a frame
 * ends in game over, Revive puts the fight back on its feet while the timer is paused.
 */
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "combat/DamagePopUp.h"
#include "combat/EnemyController.h"
#include "combat/FieldOfView.h"
#include "combat/ParticleManager.h"
#include "combat/PlayerController.h"
#include "helpers/InputManager.h"
#include "match/GameController.h"
#include "menus/AudioManager.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/Clip.h"
#include "platform/core/Log.h"
#include "platform/audio/AudioSynth.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/input/JoystickController.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/CharacterCapsule.h"
#include "platform/render/Material.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/time/Clock.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "rage/RageCam.h"
#include "rage/RageMeter.h"
#include "rage/TimeManager.h"
#include "wardrobe/Outfit.h"
#include "wardrobe/OutfitManager.h"
#include "wardrobe/ShaderParams.h"

using namespace platform;
namespace G = NALVEX::Gumbrawl;
namespace Helpers = NALVEX::Helpers;

namespace {

// Set on the enemy template and in the player's field-of-view mask; the two must agree or the
// player finds no targets.
constexpr int kEnemyLayer = 8;
// A fixed step, so the work does not depend on how fast the machine is; it also turns iterations
// into game seconds for blows_per_s.
constexpr double kFrame = 1.0 / 60.0;

using Kind = AnimParamType;
using Mode = AnimConditionMode;

std::shared_ptr<const Clip> MakeClip(std::string name, float length, std::vector<ClipEvent> events) {
  // With no tracks a clip poses nothing: it contributes just its length and its timed events.
  auto made = Clip::Create({.name = std::move(name), .length = length, .loop = false, .tracks = {}, .events = std::move(events)});
  return made.value;
}

// Both controllers start from the same parameter list. The conditions of their transitions refer
// to these parameters by name, so a renamed one must be changed there too.
AnimatorController::Def FighterParameters(std::string name) {
  AnimatorController::Def def{.name = std::move(name)};
  const std::pair<const char*, Kind> params[] = {
      {"Move", Kind::Bool},    {"IsFighting", Kind::Bool}, {"IsBlocking", Kind::Bool}, {"StateID", Kind::Int},
      {"HitA", Kind::Trigger}, {"HitB", Kind::Trigger},    {"HitC", Kind::Trigger},    {"HitD", Kind::Trigger},
      {"Win", Kind::Bool},     {"Dead", Kind::Bool}};
  for (const auto& [paramName, kind] : params) def.parameters.push_back({.name = paramName, .type = kind});
  return def;
}

// The player's moves 0..9: each lands a blow and a punch effect at 0.2 s and chains the next
// move at 0.4 s; a move starts from StateID while IsFighting holds, and ends on its release.
std::shared_ptr<const AnimatorController> PlayerAnimator() {
  AnimatorController::Def def = FighterParameters("BenchPlayer");
  AnimatorController::Layer layer{.name = "Base", .states = {{.name = "Idle"}}};
  for (int m = 0; m < 10; ++m) {
    // The loop index is both the state's number and the StateID that selects it: StateID 7 starts
    // Move7.
    const std::string state = "Move" + std::to_string(m);
    // m % 2 gives 0 or 1, matching the two punch effects Build adds to the player. The chaining
    // event at 0.4 s comes before the clip's end at 0.5 s, so the next move is asked for while
    // this one still plays.
    layer.states.push_back({.name = state,
                            .clip = MakeClip(state, 0.5f,
                                             {{0.2f, "Attack", std::string("")},
                                              {0.2f, "PunchFx", m % 2},
                                              {0.4f, "PlayRandomAnimation", {}}})});
    // The source is "*" rather than "Idle", so one move can follow another without passing through
    // Idle.
    layer.transitions.push_back({.from = "*", .to = state,
                                 .conditions = {{"IsFighting", Mode::True}, {"StateID", Mode::Equals, static_cast<float>(m)}},
                                 .duration = 0.05f});
    layer.transitions.push_back({.from = state, .to = "Idle", .conditions = {{"IsFighting", Mode::False}}});
  }
  def.layers.push_back(std::move(layer));
  return AnimatorController::Create(std::move(def)).value;
}

// The enemies' attacks 0..9 (even ones with a blade), hit reactions, block and fall.
std::shared_ptr<const AnimatorController> EnemyAnimator() {
  AnimatorController::Def def = FighterParameters("BenchEnemy");
  AnimatorController::Layer layer{.name = "Base", .states = {{.name = "Idle"}, {.name = "Block"}, {.name = "Fall"}}};
  for (int a = 0; a < 10; ++a) {
    const std::string state = "Attack" + std::to_string(a);
    // The blow at 0.3 s is part of the time kHoldOff has to cover; moving it later calls for a
    // longer hold-off.
    layer.states.push_back(
        {.name = state, .clip = MakeClip(state, 0.6f, {{0.3f, "Attack", std::string(a % 2 ? "Punch" : "Melee")}})});
    // Unlike the player's moves, an attack starts from Idle and returns by exit time, so it plays
    // through before another can begin.
    layer.transitions.push_back({.from = "Idle", .to = state,
                                 .conditions = {{"IsFighting", Mode::True}, {"StateID", Mode::Equals, static_cast<float>(a)}}});
    layer.transitions.push_back({.from = state, .to = "Idle", .exitTime = 1.f});
  }
  // Each name serves as state, clip and trigger. These reactions start from Idle, so no transition
  // here lets a hit cut an attack short.
  for (const char* hit : {"HitA", "HitB", "HitC", "HitD"}) {
    layer.states.push_back({.name = hit, .clip = MakeClip(hit, 0.3f, {})});
    layer.transitions.push_back({.from = "Idle", .to = hit, .conditions = {{hit, Mode::True}}});
    layer.transitions.push_back({.from = hit, .to = "Idle", .exitTime = 1.f});
  }
  layer.transitions.push_back({.from = "Idle", .to = "Block", .conditions = {{"IsBlocking", Mode::True}}});
  layer.transitions.push_back({.from = "Block", .to = "Idle", .conditions = {{"IsBlocking", Mode::False}}});
  // Reachable from "*", so death interrupts an attack or a block; no transition leads from Fall
  // back to Idle.
  layer.transitions.push_back({.from = "*", .to = "Fall", .conditions = {{"Dead", Mode::True}}});
  def.layers.push_back(std::move(layer));
  return AnimatorController::Create(std::move(def)).value;
}

// One pixel is enough, as this benchmark creates no renderer.
std::shared_ptr<const Texture> Tex(const std::string& name) { return Texture::Solid(name, 1, 1, {}); }

G::Outfit MakeOutfit(const std::string& name) {
  G::Outfit o;
  o.name = name;
  for (int face = 0; face < 3; ++face) o.outfits.push_back(Tex(name + "-face" + std::to_string(face)));
  return o;
}

std::shared_ptr<const AudioClip> Sound(const std::string& name, float seconds) {
  // Synthesised, so no sound file is needed. The low sample rate keeps the clips small: 0.2 s is
  // 1,600 samples, and the 20 s rage sound 160,000.
  return AudioSynth::Make(name, {.frequency = 220.f, .seconds = seconds, .sampleRate = 8000});
}

// The match screen of a fight: managers, a 30 m floor, the player's fighter and a wave of
// `enemies` enemies that spawn in a row 4 units ahead of it, 1.5 units apart.
struct Fight {
  // Non-owning pointers to components of the scene. Build fills them in, and Steer and Revive use
  // them unchecked, so Build must have run first and the scene must still be alive.
  G::GameController* match = nullptr;
  G::PlayerController* player = nullptr;
  Helpers::InputManager* input = nullptr;
  Image* warning = nullptr;

  void Build(Scene& scene, int enemies) {
    SceneObject& inputObject = scene.CreateObject("Input");
    input = &inputObject.AddComponent<Helpers::InputManager>();
    // Attacks come from the IsAttacking calls in Steer and Revive, not from a device.
    input->isMobileInput = true;

    SceneObject& audioObject = scene.CreateObject("Audio");
    // The object stays inactive until its component's fields are filled in, so that the component
    // comes to life with them set. The other managers, the rage meter and the match are built in
    // the same order.
    audioObject.SetActive(false);
    auto& audio = audioObject.AddComponent<G::AudioManager>();
    audio.attackAudioClips = {Sound("blow0", 0.2f), Sound("blow1", 0.2f)};
    audio.swordAudioClips = {Sound("sword0", 0.3f)};
    audioObject.SetActive(true);

    SceneObject& templates = scene.CreateObject("Templates");
    // The parent stays inactive for good, which keeps the templates under it (pop-up, hit effect,
    // enemy) out of the fight; copies are made from them.
    templates.SetActive(false);
    SceneObject& popUp = scene.CreateObject("DamagePopUp", &templates.GetTransform());
    popUp.AddComponent<G::DamagePopUp>().damageText =
        scene.CreateObject("Label", &popUp.GetTransform()).AddComponent<Text>();
    SceneObject& hit = scene.CreateObject("HitFx", &templates.GetTransform());
    // A single burst of 12 particles with no steady emission, so a hit adds a bounded amount of
    // work that is over after 0.5 s.
    hit.AddComponent<ParticleSystem>(ParticleSystem::Def{
        .duration = 1.f, .looping = false, .rateOverTime = 0.f, .bursts = {{0.f, 12}}, .startLifetime = 0.5f});
    SceneObject& effectsObject = scene.CreateObject("ParticleManager");
    effectsObject.SetActive(false);
    auto& effects = effectsObject.AddComponent<G::ParticleManager>();
    effects.damagePopUp = popUp;
    effects.SetHitFXs({Ref<SceneObject>(hit)});
    effectsObject.SetActive(true);

    SceneObject& outfitObject = scene.CreateObject("OutfitManager");
    outfitObject.SetActive(false);
    auto& outfits = outfitObject.AddComponent<G::OutfitManager>();
    outfits.allOutfits = {MakeOutfit("outfit0"), MakeOutfit("outfit1")};
    outfits.jiaoShen = MakeOutfit("boss0");
    outfits.bruise = MakeOutfit("boss1");
    outfits.sultan = MakeOutfit("boss2");
    outfits.bob = MakeOutfit("boss3");
    outfitObject.SetActive(true);

    auto& bar = scene.CreateObject("RageBar").AddComponent<Slider>();
    SceneObject& meterObject = scene.CreateObject("RageMeter");
    meterObject.SetActive(false);
    meterObject.AddComponent<G::RageMeter>().rageMeter = bar;
    meterObject.SetActive(true);
    auto& cam = scene.CreateObject("MatchCamera").AddComponent<G::RageCam>();
    scene.CreateObject("Time").AddComponent<G::TimeManager>();
    warning = &scene.CreateObject("Warning").AddComponent<Image>();

    NavMesh& nav = scene.Service<NavMesh>();
    // Centred at y = -0.1 and 0.2 high, so the top of the floor lies at y = 0, the height of the
    // spawn points.
    nav.AddWalkableBox({0.f, -0.1f, 0.f}, {30.f, 0.2f, 30.f});
    nav.Build();

    SceneObject& playerObject = scene.CreateObject("Player");
    // The animator and the capsule go on before the controller, so that it finds them on its
    // object.
    playerObject.AddComponent<Animator>(PlayerAnimator());
    playerObject.AddComponent<CharacterCapsule>();
    player = &playerObject.AddComponent<G::PlayerController>();
    auto& fov = playerObject.AddComponent<FieldOfView>();
    // Wide enough for most of the row, not all of it: with 8 enemies the outermost stand at x =
    // 5.25, z = 4, which is 6.6 away, and have to come closer before they are in view.
    fov.viewRadius = 6.f;
    fov.viewAngle = 120.f;
    fov.targetMask = LayerMask::Of({kEnemyLayer});
    player->FOV = fov;
    // Nothing is emitted until an effect is played; then 40 particles a second living 1 s each
    // settle at about 40 alive per effect.
    const ParticleSystem::Def glow{.playOnAwake = false, .rateOverTime = 40.f, .startLifetime = 1.f};
    player->rageAura = scene.CreateObject("RageAura", &playerObject.GetTransform()).AddComponent<ParticleSystem>(glow);
    auto& rageAudio = scene.CreateObject("RageAudio", &playerObject.GetTransform()).AddComponent<AudioSource>();
    rageAudio.clip = Sound("rage", 20.f);
    player->rageAudio = rageAudio;
    for (int i = 0; i < 2; ++i)
      player->punchFx.emplace_back(
          scene.CreateObject("PunchFx" + std::to_string(i), &playerObject.GetTransform()).AddComponent<ParticleSystem>(glow));

    SceneObject& enemy = scene.CreateObject("Enemy", &templates.GetTransform());
    enemy.SetLayer(kEnemyLayer);
    enemy.AddComponent<Animator>(EnemyAnimator());
    enemy.AddComponent<CharacterCapsule>();
    // Well inside the player's view radius of 6, so an enemy that has stopped to fight can still
    // be targeted.
    enemy.AddComponent<NavMeshAgent>().stoppingDistance = 1.5f;
    auto& enemyController = enemy.AddComponent<G::EnemyController>();
    enemyController.startingHealth = 1000000;  // the wave never ends by itself
    enemyController.bossIndex = -1;
    auto& body = scene.CreateObject("Body", &enemy.GetTransform()).AddComponent<SkinnedMeshRenderer>();
    body.SetSharedMaterials({std::make_shared<Material>("body0"), std::make_shared<Material>("body1")});

    SceneObject& level = scene.CreateObject("Level");
    SceneObject& playerSpawn = scene.CreateObject("PlayerSpawn", &level.GetTransform());
    Wave wave{.waveNumber = "1", .playerSpawnPoint = playerSpawn, .enemySpawnPoints = {}};
    for (int i = 0; i < enemies; ++i) {
      SceneObject& point = scene.CreateObject("EnemySpawn" + std::to_string(i), &level.GetTransform());
      // Centres the row on x = 0: 4 enemies stand at -2.25, -0.75, 0.75 and 2.25.
      const float x = 1.5f * (static_cast<float>(i) - static_cast<float>(enemies - 1) / 2.f);
      // A pair would stand at -0.75 and 0.75; doubling puts them at -1.5 and 1.5, 3 units apart.
      point.GetTransform().SetPosition({enemies == 2 ? 2.f * x : x, 0.f, 4.f});
      wave.enemySpawnPoints.push_back(point);
    }
    SceneObject& matchObject = scene.CreateObject("Match");
    matchObject.SetActive(false);
    match = &matchObject.AddComponent<G::GameController>();
    match->levels = {Level{.levelName = "Bench", .sunLight = {}, .levelObject = level, .waves = {wave, wave}}};
    match->player = player;
    match->enemyPrefab = enemy;
    match->rageCam = cam;
    match->warningImage = *warning;
    match->joystick = scene.CreateObject("Joystick").AddComponent<JoystickController>();
    // Activated last, because the match refers to the level, player, enemy template, camera and
    // warning made above.
    matchObject.SetActive(true);
  }

  // The player's thumb: holds off from an enemy's warning until its blow has landed (the
  // strike opens 0.5 s after the warning and its clip strikes 0.3 s later), and attacks otherwise.
  void Steer() {
    const double now = Time::time();
    bool danger = false;
    for (auto* enemy : player->GetScene().FindComponents<G::EnemyController>()) {
      // Set to -1 while the enemy is not about to attack. When its flag then rises, the current
      // time is stored, and later frames leave it alone so that the wait is measured from the
      // start of the warning.
      double& since = warnedAt[enemy];
      if (!enemy->goingToAttack) since = -1.0;
      else if (since < 0.0) since = now;
      // One warning enemy is enough to hold the player back. A warning first seen at 10.0 s blocks
      // attacks until 11.0 s, or until the flag drops if that comes sooner.
      danger = danger || (since >= 0.0 && now - since < kHoldOff);
    }
    input->IsAttacking(!danger);
  }
  // The blow lands 0.5 + 0.3 = 0.8 s after the warning, which leaves a margin of 0.2 s, or 12
  // frames.
  static constexpr double kHoldOff = 1.0;
  // The pointers serve as identities for the lookup and are not dereferenced through the map.
  std::map<const G::EnemyController*, double> warnedAt;

  // The player, caught attacking, has lost: the next wave starts from where everyone stands.
  void Revive() {
    player->Idle();
    // The timed loop tests this flag after each frame; left set, it would bring on another revival
    // every time.
    match->isGameOver = false;
    // Inputs are enabled before the attack is sent, so that it reaches an input that is already
    // on.
    input->EnableInputs();
    input->IsAttacking(true);
    // Agents are switched back on so that the enemies can move again; an enemy without one is
    // skipped.
    for (auto* enemy : player->GetScene().FindComponents<G::EnemyController>())
      if (enemy->agent) enemy->agent->SetEnabled(true);
  }
};

// One frame of a fight: the player's fighter striking combos against a wave of 1, 2, 4 or 8
// enemies that chase, warn, strike and take its blows (engine and game together); two stand
// where the benchmark always had them. The player holds off from an enemy's warning until its blow has landed; should a blow still catch it, the wave is
// restarted outside the timing.
void BM_FightFrame(benchmark::State& state) {
  // Discards log output so that its cost stays out of the timings; the earlier sink is put back at
  // the end.
  const Log::Sink previous = Log::SetSink([](std::string_view) {});
  // The fixed seed gives each run the same random sequence, which keeps results comparable.
  Engine engine(Engine::Def{.seed = 7, .settings = nullptr});
  Fight fight;
  const int enemies = static_cast<int>(state.range(0));
  // Captured by reference, since Build stores the component pointers in this very object.
  engine.LoadScene("Fight", [&fight, enemies](Scene& scene) { fight.Build(scene, enemies); });
  // One frame runs first, so that the scene's components have started before the match does.
  engine.Frame(kFrame);
  fight.match->StartGame();
  // The game sends two at a time (a fallen one is replaced); the rest join at once here.
  for (int i = 2; i < enemies; ++i) {
    // Each extra enemy takes the spawn point of its own index: with 8 enemies, points 2 to 7 are
    // used here, and with 1 or 2 the loop does nothing.
    const Transform& point = fight.match->levels[0].waves[0].enemySpawnPoints[static_cast<std::size_t>(i)]->GetTransform();
    engine.ActiveScene()->Instantiate(*fight.match->enemyPrefab, point.Position(), point.Rotation());
  }
  // 120 frames are 2 s of game time. Steer runs here as well, so the warning times are current
  // when timing begins.
  for (int i = 0; i < 120; ++i) {  // the enemies close in and start fighting
    fight.Steer();
    engine.Frame(kFrame);
  }

  std::int64_t revivals = 0;
  for (auto _ : state) {
    // Steering is inside the timed region, so its small cost is part of the reported frame.
    fight.Steer();
    engine.Frame(kFrame);
    if (fight.match->isGameOver) {
      state.PauseTiming();
      fight.Revive();
      ++revivals;
      state.ResumeTiming();
    }
  }
  int blows = 0;
  // Blows are derived from the health lost, summed over the enemies present at the end.
  for (auto* enemy : engine.ActiveScene()->FindComponents<G::EnemyController>()) blows += enemy->startingHealth - enemy->currentHealth;
  // The rate is per second of game time, not wall time: 6,000 iterations make 100 s, so 250 blows
  // would read as 2.5.
  state.counters["blows_per_s"] = benchmark::Counter(blows / (static_cast<double>(state.iterations()) * kFrame));
  state.counters["revivals"] = benchmark::Counter(static_cast<double>(revivals));
  Log::SetSink(previous);
}
// The library may call the function several times per argument to settle on an iteration count;
// each call builds its own engine and fight, so no state carries over.
BENCHMARK(BM_FightFrame)->ArgName("enemies")->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond);

}  // namespace
