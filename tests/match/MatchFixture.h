/*
 * Builds a small, fully wired match scene from a table of spawn point counts, for tests of the
 * match controller. A test may store progress first, then calls Build, makes enemies fall through
 * Fall and reads the results through the fixture's pointers. Build fills in the controller's
 * fields while its object is inactive and activates it last, because activation creates the
 * controller and it must find everything in place. The scene owns all the objects; the pointers
 * here are null or empty until Build runs and are good only while that scene lives.
 */
#pragma once
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "combat/EnemyController.h"
#include "combat/ParticleManager.h"
#include "combat/PlayerController.h"
#include "helpers/InputManager.h"
#include "match/GameController.h"
#include "match/LevelInfoBar.h"
#include "menus/AudioManager.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/Clip.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSynth.h"
#include "platform/input/Joystick.h"
#include "platform/input/JoystickController.h"
#include "platform/physics/CharacterCapsule.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "rage/RageCam.h"
#include "rage/RageMeter.h"
#include "wardrobe/CoinManager.h"

namespace match_test {

using NALVEX::Gumbrawl::EnemyController;
using NALVEX::Gumbrawl::GameController;
using NALVEX::Gumbrawl::LevelInfoBar;
using NALVEX::Gumbrawl::PlayerController;

/// An enemy fighter whose fall a test can bring about directly.
class FallingEnemy : public EnemyController {
 public:
  using EnemyController::Dead;
};

/// Enemy spawn point counts, per level, per wave; the last wave of each level is its boss wave.
using RosterLayout = std::vector<std::vector<int>>;

// These two are byte colours from 0 to 255, while the two below use floats from 0 to 1.
inline const platform::Color32 kDefaultColor{200, 200, 200, 255};
inline const platform::Color32 kKilledColor{255, 0, 0, 255};
inline const platform::Color kGreen{0.f, 1.f, 0.f, 1.f};
inline const platform::Color kWhite{1.f, 1.f, 1.f, 1.f};

/// The game scene in miniature: a roster laid out from a RosterLayout (spawn points spread along
/// x, one level object and sun per level, the boss of each level inactive on its boss wave's first
/// spawn point), the player's fighter with its capsule, an enemy template, the boss banner, the
/// wave progress bar panel with its two level pictures, indicators, labels, the warning sign,
/// the match camera with its rage camera, the joystick, the input reader and the rage meter; and
/// the score board (hidden, with its labels, result picture and two hidden buttons whose state
/// machines know their appear states), the coin flights' origin and target on a moved canvas,
/// the wallet with its coin sound on its own object, the sound manager and the confetti.
class MatchFixture : public EngineFixture {
 protected:
  // The number of enemy images, the same for any layout and not tied to the number of spawn points
  // in a wave.
  static constexpr int kIndicators = 6;

  /// Stores progress before the controller is made.
  void Store(int level, int wave, int total) {
    auto& s = engine->GetSettings();
    s.SetInt("LevelIndex", level);
    s.SetInt("SubLevelIndex", wave);
    s.SetInt("TotalLevelPassed", total);
  }

  /// Builds the scene into the current test scene and activates the controller (its creation),
  /// then runs the first frame (the controller's handlers are added then) unless told not to.
  void Build(const RosterLayout& layout, bool runFirstFrame = true) {
    using platform::SceneObject;
    platform::Scene& s = *scene;
    // These four lists grow by push_back, so they are emptied in case a test builds again. The
    // single pointers are simply overwritten.
    indicators.clear();
    levelObjects.clear();
    suns.clear();
    bosses.clear();
    templates = &s.CreateObject("Templates");
    // The inactive parent keeps the templates below it out of play. They stay ordinary scene
    // objects that the controller can be pointed at.
    templates->SetActive(false);

    SceneObject& enemy = s.CreateObject("Enemy", &templates->GetTransform());
    // The template carries the test's own enemy type, so a fighter copied from it can also be made
    // to fall through Dead.
    enemy.AddComponent<FallingEnemy>();
    SceneObject& banner = s.CreateObject("BossFight", &templates->GetTransform());
    // An offset other than zero lets a test tell a copy that keeps it from one that was put at its
    // parent's origin.
    banner.GetTransform().SetLocalPosition({0.f, 40.f, 0.f});
    SceneObject& cell = s.CreateObject("Cell", &templates->GetTransform());
    BuildCell(cell);
    SceneObject& coinEffect = s.CreateObject("CoinVFX", &templates->GetTransform());
    SceneObject& confetti = s.CreateObject("Confetti", &templates->GetTransform());

    SceneObject& playerObject = s.CreateObject("Player");
    // Added first, so the capsule is already there when PlayerController is added to this active
    // object.
    playerObject.AddComponent<platform::CharacterCapsule>();
    player = &playerObject.AddComponent<PlayerController>();

    controls = &s.CreateObject("Controls");
    menu = &s.CreateObject("Menu");
    scoreBoard = &s.CreateObject("ScoreBoard");
    // Hidden before its children are made, so the labels and buttons start out of sight.
    scoreBoard->SetActive(false);
    SceneObject& claim = s.CreateObject("Claim", &scoreBoard->GetTransform());
    // The buttons have their own flags off as well, so showing the board alone does not show them.
    claim.SetActive(false);
    SceneObject& next = s.CreateObject("NextWave", &scoreBoard->GetTransform());
    next.SetActive(false);
    earnedText = &s.CreateObject("EarnedCoins", &scoreBoard->GetTransform()).AddComponent<platform::Text>();
    finalText = &s.CreateObject("FinalCoins", &scoreBoard->GetTransform()).AddComponent<platform::Text>();
    resultImage = &s.CreateObject("MatchResult", &scoreBoard->GetTransform()).AddComponent<platform::Image>();
    canvas = &s.CreateObject("Canvas");
    canvas->GetTransform().SetPosition(kCanvasAt);
    coinOrigin = &s.CreateObject("Origin", &canvas->GetTransform());
    coinOrigin->GetTransform().SetLocalPosition(kOriginLocal);
    coinTarget = &s.CreateObject("Target", &canvas->GetTransform());
    coinTarget->GetTransform().SetLocalPosition(kTargetLocal);
    // The managers are made before the controller, so they are in place when it becomes active.
    BuildServices(confetti);

    panel = &s.CreateObject("LevelInfoPanel");
    // Both pictures are children of the same panel as the progress cells, so code that walks the
    // panel's children has to tell them apart.
    currentPicture = &MakePicture("CurrentLevelImage");
    nextPicture = &MakePicture("NextLevelImage");

    SceneObject& title = s.CreateObject("WaveTitle");
    SceneObject& levelName = s.CreateObject("LevelName");
    SceneObject& warning = s.CreateObject("Warning");
    warning.SetActive(false);
    SceneObject& cameraObject = s.CreateObject("MatchCamera");
    rageCam = &cameraObject.AddComponent<NALVEX::Gumbrawl::RageCam>();
    // Sits under the controls object, so hiding the controls hides the stick too.
    SceneObject& stick = s.CreateObject("Joystick", &controls->GetTransform());
    stick.AddComponent<platform::UiRect>();

    SceneObject& inputObject = s.CreateObject("Input");
    input = &inputObject.AddComponent<NALVEX::Helpers::InputManager>();
    SceneObject& rageObject = s.CreateObject("RageMeter");
    // Kept inactive until the meter has its slider, in the same way as the controller below.
    rageObject.SetActive(false);
    auto& meter = rageObject.AddComponent<NALVEX::Gumbrawl::RageMeter>();
    meter.rageMeter = &rageObject.AddComponent<platform::Slider>();
    rageObject.SetActive(true);

    SceneObject& holder = s.CreateObject("GameController");
    // Adding the component to an inactive object puts off its creation step until the
    // SetActive(true) at the end of Build. Whatever the controller needs at creation must be set
    // between the two.
    holder.SetActive(false);
    GameController& gc = holder.AddComponent<GameController>();
    gc.controls = controls;
    gc.menu = menu;
    gc.player = player;
    gc.enemyPrefab = &enemy;
    gc.waveTitleText = &title.AddComponent<platform::Text>();
    gc.levelNameText = &levelName.AddComponent<platform::Text>();
    for (int i = 0; i < kIndicators; ++i) {
      SceneObject& indicator = s.CreateObject("Indicator" + std::to_string(i));
      // The same image goes into both lists in the same order, so indicators[i] is the
      // controller's enemiesInfo[i].
      indicators.push_back(&indicator.AddComponent<platform::Image>());
      gc.enemiesInfo.push_back(indicators.back());
    }
    gc.defaultColor = kDefaultColor;
    gc.killedEnemyColor = kKilledColor;
    gc.levelInfoPanel = panel;
    gc.levelInfoBar = &cell;
    // This is the image on the outer object. The level's picture is shown by another image two
    // levels below, the one PictureSprite reads.
    gc.currentLevelImage = currentPicture->GetComponent<platform::Image>();
    gc.nextLevelImage = nextPicture->GetComponent<platform::Image>();
    gc.bossFight = &banner;
    gc.scoreBoard = scoreBoard;
    gc.claimButton = &claim.AddComponent<platform::Animator>(ButtonController("ClaimAppear"));
    gc.nextWaveButton = &next.AddComponent<platform::Animator>(ButtonController("NextWaveButtonAppear"));
    // The animators start switched off, so no appear state plays until they are enabled.
    gc.claimButton->SetEnabled(false);
    gc.nextWaveButton->SetEnabled(false);
    gc.matchResultImage = resultImage;
    gc.matchWinSprite = "win";
    gc.matchLoseSprite = "lose";
    gc.coinVFX = &coinEffect;
    gc.origin = coinOrigin;
    gc.target = coinTarget;
    gc.earnedCoinsText = earnedText;
    gc.finalCoinsText = finalText;
    gc.warningImage = &warning.AddComponent<platform::Image>();
    auto& stickController = stick.AddComponent<platform::JoystickController>();
    stickController.joystick = &stick.AddComponent<platform::Joystick>();
    gc.joystick = &stickController;
    gc.rageCam = rageCam;

    for (std::size_t l = 0; l < layout.size(); ++l) {
      Level level;
      level.levelName = "Level name " + std::to_string(l);
      SceneObject& levelObject = s.CreateObject("Level" + std::to_string(l));
      // All level objects start hidden, so one that is active later was turned on after the
      // controller took over.
      levelObject.SetActive(false);
      level.levelObject = &levelObject;
      levelObjects.push_back(&levelObject);
      // The sun is not a child of the level object, so hiding the level leaves the light alone and
      // the two can be checked separately.
      SceneObject& sunObject = s.CreateObject("Sun" + std::to_string(l));
      level.sunLight = &sunObject.AddComponent<platform::Light>();
      suns.push_back(level.sunLight.Get());
      // Adds an empty entry first, so bosses[l] always belongs to level l, even when its last wave
      // has no spawn points and the entry stays null.
      bosses.emplace_back();
      for (std::size_t w = 0; w < layout[l].size(); ++w) {
        // The last wave of a level is its boss wave. With the layout {{2, 3}, {1}}, level 0 has
        // its boss in wave 1 on the first of three points, and level 1 has it in wave 0 on the
        // single point.
        const bool bossWave = w + 1 == layout[l].size();
        // Gives names such as "L0W1", so the third enemy point of that wave is "L0W1Enemy2".
        const std::string tag = "L" + std::to_string(l) + "W" + std::to_string(w);
        Wave wave;
        wave.waveNumber = tag;
        SceneObject& spawn = s.CreateObject(tag + "Player");
        spawn.GetTransform().SetPosition(PlayerSpawn(l, w));
        // A quarter turn, so a test can see whether the player takes the spawn point's rotation as
        // well as its position.
        spawn.GetTransform().SetEulerAngles({0.f, 90.f, 0.f});
        wave.playerSpawnPoint = &spawn;
        for (int p = 0; p < layout[l][w]; ++p) {
          SceneObject& point = s.CreateObject(tag + "Enemy" + std::to_string(p));
          point.GetTransform().SetPosition(EnemySpawn(p));
          if (bossWave && p == 0) {
            // Switched off before the component is added, so the boss does not run until something
            // activates its spawn point.
            point.SetActive(false);
            auto& boss = point.AddComponent<FallingEnemy>();
            boss.isBoss = true;
            bosses.back() = &boss;
          }
          // A boss's point is listed with the ordinary ones, so the number of points in a wave
          // includes its boss.
          wave.enemySpawnPoints.push_back(&point);
        }
        level.waves.push_back(wave);
      }
      // The level is copied into the controller, so it is added only after its waves are complete.
      gc.levels.push_back(level);
      gc.levelSprites.push_back("level" + std::to_string(l));
    }
    controller = &gc;
    holder.SetActive(true);
    // Without this frame a test can look at the state between the controller's creation and its
    // first update.
    if (runFirstFrame) Frames(1);
  }

  // The canvas is moved so that local and world positions differ. In world space the coins' origin
  // is (7, 2, 0) and their target is (14, 5, 0); code that mixes the two up lands 10 units off in
  // x.
  static constexpr glm::vec3 kCanvasAt{10.f, 0.f, 0.f};
  static constexpr glm::vec3 kOriginLocal{-3.f, 2.f, 0.f};
  static constexpr glm::vec3 kTargetLocal{4.f, 5.f, 0.f};

  // Different for each wave: level 1, wave 2 gives (100, 0, 20).
  static glm::vec3 PlayerSpawn(std::size_t level, std::size_t wave) {
    return {float(level) * 100.f, 0.f, float(wave) * 10.f};
  }
  // Depends on the point's index alone, so all waves share the same places: x is 1, 6, 11 and so
  // on.
  static glm::vec3 EnemySpawn(int point) { return {float(point) * 5.f + 1.f, 0.f, -20.f}; }

  // Needs an earlier Build, since the pointer is null before that.
  GameController& Gc() { return *controller; }

  /// Living enemy fighters on active objects, in creation order.
  std::vector<EnemyController*> Living() const {
    std::vector<EnemyController*> out;
    // Searches by the base type, so bosses and the test's FallingEnemy fighters are found as well.
    // Fallen ones that still exist are dropped by their isDead flag.
    for (EnemyController* e : scene->FindComponents<EnemyController>())
      if (!e->isDead) out.push_back(e);
    return out;
  }

  /// What an enemy's fall promises the match controller: dead first, then the kill event.
  void Fall(EnemyController& enemy) {
    // Sets the flag itself and calls none of the enemy's own methods. The controller adds its
    // handlers in the first frame, so after a Build without that frame it does not hear this event
    // yet.
    enemy.isDead = true;
    Gc().onEnemyKilled.Invoke();
  }

  /// Cells of the progress bar on the panel, in sibling order, skipping those being destroyed.
  std::vector<LevelInfoBar*> PanelCells() const {
    std::vector<LevelInfoBar*> out;
    // The two level pictures are children of the panel too and drop out because they have no
    // LevelInfoBar. A cell that is being destroyed can still be listed as a child, hence the
    // second check.
    for (platform::Transform* child : panel->GetTransform().Children())
      if (auto* bar = child->Object().GetComponent<LevelInfoBar>(); bar && !child->Object().IsDestroying())
        out.push_back(bar);
    return out;
  }

  static std::string PictureSprite(platform::SceneObject& picture) {
    // The path is holder, frame, picture, and must match the nesting that MakePicture builds.
    return picture.GetTransform().Child(0).Child(0).Object().GetComponent<platform::Image>()->sprite;
  }

  platform::SceneObject* templates = nullptr;
  platform::Text* earnedText = nullptr;
  platform::Text* finalText = nullptr;
  platform::Image* resultImage = nullptr;
  platform::SceneObject* canvas = nullptr;
  platform::SceneObject* coinOrigin = nullptr;
  platform::SceneObject* coinTarget = nullptr;
  NALVEX::Gumbrawl::CoinManager* wallet = nullptr;
  platform::AudioSource* coinAudio = nullptr;
  platform::AudioSource* winAudio = nullptr;
  platform::AudioSource* loseAudio = nullptr;
  PlayerController* player = nullptr;
  platform::SceneObject* controls = nullptr;
  platform::SceneObject* menu = nullptr;
  platform::SceneObject* scoreBoard = nullptr;
  platform::SceneObject* panel = nullptr;
  platform::SceneObject* currentPicture = nullptr;
  platform::SceneObject* nextPicture = nullptr;
  NALVEX::Gumbrawl::RageCam* rageCam = nullptr;
  NALVEX::Helpers::InputManager* input = nullptr;
  std::vector<platform::Image*> indicators;
  std::vector<platform::SceneObject*> levelObjects;
  std::vector<platform::Light*> suns;
  // One entry per level, null where the level got no boss.
  std::vector<EnemyController*> bosses;
  GameController* controller = nullptr;

 private:
  // The managers the score board calls, wired the way the game scene wires them.
  void BuildServices(platform::SceneObject& confetti) {
    platform::Scene& s = *scene;
    // One second at 1000 samples a second makes a clip of 1000 samples, so the tests need no sound
    // files.
    const auto tone = [](const char* name) {
      return platform::AudioSynth::Make(name, {.frequency = 100.f, .seconds = 1.f, .sampleRate = 1000});
    };
    platform::SceneObject& walletObject = s.CreateObject("CoinManager");
    // Inactive until the sound, the label and the listener are all set, so the wallet starts fully
    // wired.
    walletObject.SetActive(false);
    wallet = &walletObject.AddComponent<NALVEX::Gumbrawl::CoinManager>();
    coinAudio = &walletObject.AddComponent<platform::AudioSource>();
    coinAudio->clip = tone("coin");
    wallet->coinAudio = coinAudio;
    wallet->walletCoinsText = &s.CreateObject("WalletCoins").AddComponent<platform::Text>();
    // The listener captures this copy of the pointer and not the fixture, so it stays with its own
    // wallet even if a later Build changes the member.
    NALVEX::Gumbrawl::CoinManager* w = wallet;
    wallet->OnCoinsUpdated.AddListener([w] { w->RefreshWalletCoins(); });
    walletObject.SetActive(true);

    platform::SceneObject& audioObject = s.CreateObject("AudioManager");
    audioObject.SetActive(false);
    auto& audio = audioObject.AddComponent<NALVEX::Gumbrawl::AudioManager>();
    // The win and lose sounds sit on separate child objects, so a test can check each source by
    // itself.
    winAudio = &s.CreateObject("Win", &audioObject.GetTransform()).AddComponent<platform::AudioSource>();
    winAudio->clip = tone("win");
    loseAudio = &s.CreateObject("Lose", &audioObject.GetTransform()).AddComponent<platform::AudioSource>();
    loseAudio->clip = tone("lose");
    audio.winAudio = winAudio;
    audio.loseAudio = loseAudio;
    audioObject.SetActive(true);

    platform::SceneObject& particles = s.CreateObject("ParticleManager");
    particles.AddComponent<NALVEX::Gumbrawl::ParticleManager>().confettiBlastRainbowPrefab = &confetti;
  }

  // A hidden state to rest in and the appear state the score board plays.
  static std::shared_ptr<const platform::AnimatorController> ButtonController(const std::string& appear) {
    // The clip is given a name and a length of half a second and nothing else, which is enough for
    // the appear state to take time.
    auto clip = platform::Clip::Create({.name = appear, .length = 0.5f}).value;
    auto made = platform::AnimatorController::Create(
        {.name = appear + "Button",
         .layers = {{.name = "Base", .states = {{.name = "Hidden"}, {.name = appear, .clip = clip}}}}});
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot be used
    // in a function that returns one.
    EXPECT_TRUE(made.Ok()) << made.error;
    return made.value;
  }

  void BuildCell(platform::SceneObject& cell) {
    platform::Scene& s = *scene;
    cell.AddComponent<platform::UiRect>().SetSize({20.f, 50.f});
    auto& bar = cell.AddComponent<LevelInfoBar>();
    auto& clips = cell.AddComponent<platform::ClipPlayer>();
    // Keeps the pulse from starting by itself, so a pulsing cell is one that was told to play.
    clips.playAutomatically = false;
    clips.clip = platform::Clip::Create({.name = "Pulse", .length = 1.f, .loop = true}).value;
    bar.anim = &clips;
    platform::SceneObject& face = s.CreateObject("Face", &cell.GetTransform());
    bar.image = &face.AddComponent<platform::Image>();
    platform::SceneObject& icon = s.CreateObject("BossIcon", &cell.GetTransform());
    bar.bossIcon = &icon.AddComponent<platform::Image>();
    // A scale other than one shows whether a copied cell keeps the template's scale or has it
    // changed.
    cell.GetTransform().SetLocalScale(glm::vec3(0.5f));
  }

  platform::SceneObject& MakePicture(const std::string& name) {
    platform::Scene& s = *scene;
    platform::SceneObject& holder = s.CreateObject(name, &panel->GetTransform());
    // The holder has an image as well, so a sprite set on it and not on the inner picture is not
    // seen by PictureSprite.
    holder.AddComponent<platform::Image>();
    platform::SceneObject& frame = s.CreateObject("Frame", &holder.GetTransform());
    platform::SceneObject& picture = s.CreateObject("Picture", &frame.GetTransform());
    picture.AddComponent<platform::Image>();
    return holder;
  }
};

}  // namespace match_test
