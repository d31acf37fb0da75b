#include "scenes/SampleScene.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ads/AdManager.h"
#include "ads/AdViewer.h"
#include "art/EffectArt.h"
#include "art/OutfitArt.h"
#include "art/SpriteArt.h"
#include "combat/EnemyController.h"
#include "combat/ParticleManager.h"
#include "combat/PlayerController.h"
#include "data/EmbeddedData.h"
#include "data/OutfitData.h"
#include "data/PropData.h"
#include "fighters/FighterFactory.h"
#include "helpers/InputManager.h"
#include "helpers/InputModeSwitch.h"
#include "match/GameController.h"
#include "menus/AudioManager.h"
#include "menus/AudioPlayer.h"
#include "menus/Notification.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/input/JoystickController.h"
#include "platform/nav/NavMesh.h"
#include "platform/os/Os.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneRegistry.h"
#include "rage/RageCam.h"
#include "rage/RageMeter.h"
#include "rage/TimeManager.h"
#include "scenes/EdgeMarkers.h"
#include "scenes/LevelEnvironment.h"
#include "scenes/OffScreenTarget.h"
#include "scenes/MatchUi.h"
#include "scenes/OptionEffects.h"
#include "scenes/SceneWiring.h"
#include "scenes/OptionsUi.h"
#include "scenes/WardrobeUi.h"
#include "sounds/SoundBank.h"
#include "wardrobe/CoinManager.h"
#include "wardrobe/OutfitChanger.h"
#include "wardrobe/OutfitManager.h"

namespace NALVEX::Gumbrawl {

namespace {

using platform::Ref;
using platform::SceneObject;
using namespace SceneWiring;

// The camera looks at the fighter's chest.
constexpr glm::vec3 kLookAtOffset{0.f, 0.75f, 0.f};



struct Built {
  // Made before the fighters, so the fighter reads this frame's input: updates run in the order
  // components were made. Filled and switched on with the other managers.
  Ref<SceneObject> managers;
  Ref<Helpers::InputModeSwitch> modeSwitch;  // empty on phones
  Ref<Helpers::InputManager> input;
  std::vector<Level> levels;
  Ref<PlayerController> player;
  Ref<SceneObject> enemyTemplate;
  Ref<SceneObject> camera;
  Ref<RageCam> rageCam;
  MatchUi::Refs ui;
  WardrobeUi::Refs wardrobe;
  OptionsUi::Refs options;
  Ref<platform::Button> optionsButton;
  Ref<platform::JoystickController> stick;
  Ref<SceneObject> confetti;
  Ref<SceneObject> damageNumber;
  std::vector<Ref<SceneObject>> hitFxs;
};

bool PhonePlatform() {
  const std::string_view name = platform::Os::PlatformName();
  return name == "Android" || name == "iOS";
}

void BuildInputReader(platform::Scene& scene, Built& built) {
  SceneObject& managers = scene.CreateObject("Managers");
  managers.SetActive(false);
  built.managers = managers;
  if (!PhonePlatform()) {
    // Before the reader, so it reads the device used last from that very frame: desktops and
    // headless runs play with keys, axes, the mouse and fingers alike.
    built.modeSwitch =
        scene.CreateObject("InputModeSwitch", &managers.GetTransform()).AddComponent<Helpers::InputModeSwitch>();
  }
  built.input = scene.CreateObject("InputManager", &managers.GetTransform()).AddComponent<Helpers::InputManager>();
}

platform::NavMeshBuildSettings NavSettings() {
  platform::NavMeshBuildSettings settings;
  settings.agentRadius = 0.3f;
  return settings;
}

// The arena's mesh for the levels built in, baked ahead: the bytes the voxel pipeline makes of
// them, loaded instead of voxelising at start. Any other roster builds its mesh as ever.
void OfferBakedNavMesh() {
  static const bool offered = [] {
    if (const std::optional<std::string_view> file = EmbeddedData::Find(SampleScene::kNavMeshFile)) {
      const std::string error = platform::NavMesh::OfferBaked(
          {reinterpret_cast<const unsigned char*>(file->data()), file->size()});
      if (!error.empty()) platform::Log::Write(std::string(SampleScene::kNavMeshFile) + ": " + error);
    }
    return true;
  }();
  (void)offered;
}

std::string BuildWorld(platform::Scene& scene, const std::vector<LevelData::Level>& data, Built& built) {
  BuildInputReader(scene, built);
  platform::NavMesh& navMesh = scene.Service<platform::NavMesh>();
  const LevelEnvironment::Layers layers{.ground = SampleScene::kGroundLayer,
                                        .obstacle = SampleScene::kObstacleLayer,
                                        .enemy = SampleScene::kEnemyLayer};
  for (std::size_t i = 0; i < data.size(); ++i)
    built.levels.push_back(LevelEnvironment::Build(scene, data[i], static_cast<int>(i), layers, navMesh));
  // One mesh for every level: they stand apart, so their walkable areas never join.
  OfferBakedNavMesh();
  const platform::NavMeshBuildResult nav = navMesh.Build(NavSettings());
  if (!nav.ok) return "navigation mesh: " + nav.error;

  SceneObject& templates = scene.CreateObject("Templates");
  templates.SetActive(false);
  const std::vector<Outfit> outfits = OutfitArt::Catalogue();
  FighterFactory::EnemyDef enemyDef;
  enemyDef.layer = SampleScene::kEnemyLayer;
  enemyDef.bossIndex = -1;  // an ordinary enemy takes its damage faces from its own outfit
  // Dressed again at random on its first frame; a costume from the start means that change
  // only swaps textures, and a steady frame allocates nothing.
  enemyDef.bodyTexture = outfits.front().DefaultOutfit();
  EnemyController& enemy = FighterFactory::Enemy(scene, &templates.GetTransform(), enemyDef);
  built.enemyTemplate = enemy.Object();
  enemy.Object().AddComponent<OffScreenTarget>();
  for (int v = 0; v < 3; ++v) built.hitFxs.emplace_back(EffectArt::HitFx(scene, templates.GetTransform(), v));
  built.confetti = EffectArt::Confetti(scene, templates.GetTransform());
  built.damageNumber = EffectArt::DamageNumber(scene, templates.GetTransform());

  PlayerController& player = FighterFactory::Player(
      scene, nullptr,
      {.layer = SampleScene::kPlayerLayer,
       .obstacles = platform::LayerMask::Of({SampleScene::kObstacleLayer}),
       .enemies = platform::LayerMask::Of({SampleScene::kEnemyLayer}),
       .bodyTexture = outfits.front().DefaultOutfit()});
  built.player = player;

  SceneObject& camera = scene.CreateObject("MatchCamera");
  auto& lens = camera.AddComponent<platform::Camera>();
  lens.isMain = true;
  lens.fieldOfView = 55.f;
  lens.nearClipPlane = 0.1f;
  lens.farClipPlane = 250.f;
  auto& rageCam = camera.AddComponent<RageCam>();
  rageCam.lookAtOffset = kLookAtOffset;
  built.camera = camera;
  built.rageCam = rageCam;
  platform::RenderSettings::Of(scene).ambientLight = platform::ColorFromBytes(110, 115, 130);
  return {};
}

void BuildInterface(platform::Scene& scene, Built& built) {
  built.ui = MatchUi::Build(scene, LevelData::kMaxEnemiesPerWave);
  built.wardrobe = WardrobeUi::Build(scene, *built.ui.canvas, *built.ui.menu);
  // Down the right edge under the menu's restart and menu buttons.
  // On a portrait screen the menu's buttons stack along the bottom under the fighter, so it goes
  // up top, under the wave's read-outs and the desktop's notices.
  built.optionsButton = OptionsUi::OpenButton(scene, *built.ui.menu, {1.f, 0.5f}, {-24.f, -168.f}, {260.f, 64.f},
                                              glm::vec2{0.5f, 1.f}, {0.f, -270.f});
  built.options = OptionsUi::Build(scene, *built.ui.canvas);
  // The loading screen stays over everything, the options included.
  built.wardrobe.loadingScreen->GetTransform().SetAsLastSibling();
  // The joystick moves and turns the fighter and, while its camera control is on, carries the
  // camera; it sits with the controls, so it rests while they are hidden between waves.
  auto& stick = built.ui.joystick->Object().AddComponent<platform::JoystickController>();
  stick.joystick = built.ui.joystick;
  stick.target = built.player->Object();
  stick.cameraObject = built.camera;
  stick.speed = 4.f;
  stick.turnSpeed = 720.f;
  built.stick = stick;
}

void MarkEnemies(platform::Transform& t) {
  platform::SceneObject& o = t.Object();
  if (o.GetComponent<EnemyController>() && !o.GetComponent<OffScreenTarget>()) o.AddComponent<OffScreenTarget>();
  for (platform::Transform* child : t.Children()) MarkEnemies(*child);
}

// Managers are filled on an inactive object and switched on together at the end, so each one's
// creation sees its scene values.
void BuildManagers(platform::Scene& scene, const Built& built) {
  const MatchUi::Refs& ui = built.ui;
  SceneObject& managers = *built.managers;
  platform::Transform* root = &managers.GetTransform();

  if (built.modeSwitch) {
    built.modeSwitch->joystick = ui.joystick;
    built.modeSwitch->attackControl = ui.attackControl;
    // Keys moving the fighter while a pointer holds the attack control (or the reverse) must
    // still run it: the stick and the input axes read the same movement.
    ui.joystick->sharesInputAxes = true;
  }
  Helpers::InputManager& input = *built.input;
  // Phones steer with the on-screen joystick and attack control; elsewhere the reading starts
  // on the keyboard (and a script's axes and keys) until the switch sees a pointer.
  input.isMobileInput = PhonePlatform();
  input.joystick = ui.joystick;

  auto& rage = scene.CreateObject("RageMeter", root).AddComponent<RageMeter>();
  rage.rageMeter = ui.rageSlider;
  scene.CreateObject("TimeManager", root).AddComponent<TimeManager>();

  AudioManager& audio = AddAudioManager(scene, root, ui.soundOnButton, ui.soundOffButton);

  auto& particles = scene.CreateObject("ParticleManager", root).AddComponent<ParticleManager>();
  particles.confettiBlastRainbowPrefab = built.confetti;
  particles.damagePopUp = built.damageNumber;
  particles.SetHitFXs(built.hitFxs);

  auto& outfits = scene.CreateObject("OutfitManager", root).AddComponent<OutfitManager>();
  outfits.allOutfits = OutfitArt::Catalogue();
  outfits.jiaoShen = OutfitArt::Boss(0);
  outfits.bruise = OutfitArt::Boss(1);
  outfits.sultan = OutfitArt::Boss(2);
  outfits.bob = OutfitArt::Boss(3);

  SceneObject& walletObject = scene.CreateObject("CoinManager", root);
  auto& wallet = walletObject.AddComponent<CoinManager>();
  // On the wallet's own object: the score board's pitch tween drives that object's player.
  auto& coinAudio = walletObject.AddComponent<platform::AudioSource>();
  coinAudio.clip = SoundBank::Coin();
  wallet.coinAudio = coinAudio;
  wallet.walletCoinsText = ui.wallet;
  wallet.OnCoinsUpdated.AddListener([w = Ref<CoinManager>(wallet)] {
    if (w) w->RefreshWalletCoins();
  });
  // The fighter between waves is the wardrobe's preview: it wears what the tiles show.
  WardrobeUi::Wire(scene, built.wardrobe, managers.GetTransform(), ui.menu,
                   Ref<OutfitChanger>(built.player->Object().GetComponent<OutfitChanger>()), wallet);

  auto& ads = scene.CreateObject("AdManager", root).AddComponent<AdManager>();
  // There is no ad network here: the simulated service answers the test units.
  ads.useTestAds = true;
  ads.loading = ui.loading;

  SceneObject& matchObject = scene.CreateObject("GameController", root);
  auto& gc = matchObject.AddComponent<GameController>();
  gc.controls = ui.controls;
  gc.menu = ui.menu;
  gc.player = built.player;
  gc.enemyPrefab = built.enemyTemplate;
  gc.levels = built.levels;
  gc.waveTitleText = ui.waveTitle;
  gc.enemiesInfo = ui.indicators;
  gc.defaultColor = MatchUi::kIndicatorColor;
  gc.killedEnemyColor = MatchUi::kKilledIndicatorColor;
  gc.levelInfoPanel = ui.levelInfoPanel;
  gc.levelInfoBar = ui.cellTemplate;
  gc.currentLevelImage = ui.currentLevelImage;
  gc.nextLevelImage = ui.nextLevelImage;
  gc.levelNameText = ui.levelName;
  for (std::size_t i = 0; i < built.levels.size(); ++i) gc.levelSprites.push_back(SpriteArt::LevelPicture(static_cast<int>(i)));
  gc.bossFight = ui.bossBanner;
  gc.claimButton = ui.claimAnimator;
  gc.nextWaveButton = ui.nextWaveAnimator;
  gc.scoreBoard = ui.scoreBoard;
  gc.matchResultImage = ui.matchResult;
  gc.matchWinSprite = SpriteArt::kMatchWin;
  gc.matchLoseSprite = SpriteArt::kMatchLose;
  gc.coinVFX = ui.coinVfx;
  gc.origin = ui.coinOrigin;
  gc.target = ui.coinTarget;
  gc.earnedCoinsText = ui.earnedCoins;
  gc.finalCoinsText = ui.finalCoins;
  gc.warningImage = ui.warning;
  // Heard over everything when the player asked for it: it stands in for the sign.
  gc.warningCue = SoundPlayer(scene, matchObject, "WarningCue", SoundBank::WarningCue());
  gc.warningCue->priority = 0;
  gc.joystick = built.stick;
  gc.rageCam = built.rageCam;
  AddMusic(scene, root, &gc);

  // The bindings of the scene: what the controls call.
  const Ref<GameController> match(gc);
  const Ref<Helpers::InputManager> reader(input);
  const Ref<SceneObject> menu = ui.menu, controls = ui.controls;
  ui.playButton->onClick.AddListener([match, menu, controls] {
    if (!match) return;
    // The controls first: a boss wave's banner goes up inside them.
    if (menu) menu->SetActive(false);
    if (controls) controls->SetActive(true);
    match->StartGame();
    match->ResetRageCam();
  });
  Bind(ui.nextWaveButton, gc, &GameController::NextWave);
  // The claim button asks for a rewarded advertisement that doubles the wave's reward.
  auto& claim = ui.claimButton->Object().AddComponent<AdViewer>();
  claim.adType = AdKind::Rewarded;
  claim.rewardType = AdManager::RewardType::DoubleRewards;
  Bind(ui.claimButton, claim, &AdViewer::ViewAd);
  // Each board is doubled once: the button goes once a claim has paid (the next board shows it again).
  const Ref<SceneObject> claimObject = ui.claimButton->Object();
  gc.onRewardsDoubled.AddListener([claimObject] {
    if (claimObject) claimObject->SetActive(false);
  });
  ui.attackControl->onPointerDown.AddListener([reader](const platform::PointerEventData&) {
    if (reader) reader->IsAttacking(true);
  });
  ui.attackControl->onPointerUp.AddListener([reader](const platform::PointerEventData&) {
    if (reader) reader->IsAttacking(false);
  });
  Bind(ui.soundOnButton, audio, &AudioManager::ToggleSound);
  Bind(ui.soundOffButton, audio, &AudioManager::ToggleSound);
  ClickSound(ui.playButton, 0);
  ClickSound(ui.nextWaveButton, 1);
  ClickSound(ui.claimButton, 2);
  ClickSound(ui.soundOnButton, 3);
  ClickSound(ui.soundOffButton, 3);

  // Every enemy can be marked at the screen's edge: the template's copies and the levels' bosses.
  // Made after both camera controls, so its late step sees the camera where it is this frame.
  auto& markers = ui.edgeMarkersHolder->AddComponent<EdgeMarkers>();
  markers.camera = built.camera->GetComponent<platform::Camera>();
  markers.markers = ui.edgeMarkers;
  for (platform::Transform* root : scene.Roots()) MarkEnemies(*root);

  // The menu and the options hand over as the menu and the wardrobe do.
  OptionsUi::Wire(built.options, built.optionsButton, ui.menu);

  managers.SetActive(true);
  // The player's controls and seeing options, once the managers they reach have started.
  OptionEffects::Apply(platform::Engine::Current().GetSettings(), scene);
}

}  // namespace

void SampleScene::Register() {
  // The toast template the scene's managers show their messages with.
  RegisterNotificationResource();
  platform::SceneRegistry::Register(kName, [](platform::Scene& scene) { Build(scene); });
}

std::string SampleScene::BakeNavMesh(std::vector<unsigned char>& file) {
  Register();
  platform::Engine engine({.seed = 0, .settings = nullptr});
  if (!engine.LoadScene(kName) || !engine.ActiveScene()) return "the game scene did not build";
  const platform::NavMeshBuildResult baked =
      engine.ActiveScene()->Service<platform::NavMesh>().Bake(NavSettings(), file);
  return baked ? std::string() : baked.error;
}

void SampleScene::Build(platform::Scene& scene) {
  const LevelData::Result roster = LevelData::LoadEmbedded();
  if (!roster.Ok()) {
    scene.FailBuild(roster.error);
    return;
  }
  Build(scene, roster.levels);
}

void SampleScene::Build(platform::Scene& scene, std::string_view levelsJson) {
  const LevelData::Result roster = LevelData::Parse(levelsJson);
  if (!roster.Ok()) {
    scene.FailBuild(roster.error);
    return;
  }
  Build(scene, roster.levels);
}

void SampleScene::Build(platform::Scene& scene, const std::vector<LevelData::Level>& levels) {
  if (levels.empty()) {
    scene.FailBuild(std::string(LevelData::kFileName) + ": levels: empty");
    return;
  }
  // The fighters' looks are data too; without them there is no one to dress.
  for (const std::string* error : {&OutfitData::Embedded().error, &PropData::Embedded().error}) {
    if (!error->empty()) {
      scene.FailBuild(*error);
      return;
    }
  }
  // Four stages, so a background load's progress climbs: art, world, interface, managers.
  SpriteArt::RegisterAll(levels);
  auto built = std::make_shared<Built>();
  scene.AddBuildStage([built, levels](platform::Scene& s) {
    if (std::string error = BuildWorld(s, levels, *built); !error.empty()) s.FailBuild(error);
  });
  scene.AddBuildStage([built](platform::Scene& s) { BuildInterface(s, *built); });
  scene.AddBuildStage([built](platform::Scene& s) { BuildManagers(s, *built); });
}

}  // namespace NALVEX::Gumbrawl
