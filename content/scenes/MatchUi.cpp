#include "scenes/MatchUi.h"

#include <memory>
#include <string>

#include "art/SpriteArt.h"
#include "match/LevelInfoBar.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/Clip.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/core/Assert.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Color.h"
#include "platform/ui/HorizontalLayout.h"
#include "platform/ui/PortraitPlacement.h"
#include "platform/ui/UiRect.h"
#include "scenes/ColourMark.h"
#include "scenes/ControlsLayout.h"
#include "scenes/ScreenFit.h"
#include "scenes/UiBuild.h"

namespace NALVEX::Gumbrawl {

namespace {

using platform::Alignment;
using platform::Color;
using platform::ColorFromBytes;
using platform::SceneObject;
using platform::UiRect;
using namespace UiBuild;

constexpr float kTopShadeHeight = 190.f, kPortraitTopShadeHeight = 250.f;

// At most two enemies fight at once, and a boss wave may have a boss and its replacements.
constexpr int kEdgeMarkerCount = 4;

// A pop: scale 0 to a little over 1 and back to 1 (the score board's buttons, the banner).
std::shared_ptr<const platform::Clip> Pop(const char* name) {
  // The keys run from 0 to 1.15 at 0.25 s and back to 1 at 0.35 s. The last key falls on the
  // clip's length, so the object is left at its normal size; shortening the length alone would cut
  // off the return.
  auto made = platform::Clip::Create(
      {.name = name,
       .length = 0.35f,
       .tracks = {platform::ClipTrack::LocalScale("", {{0.f, glm::vec3(0.f)}, {0.25f, glm::vec3(1.15f)}, {0.35f, glm::vec3(1.f)}})}});
  // The clip's data is fixed in the code, so a failure here is a programming error and not
  // something to handle at run time.
  PLATFORM_ASSERT(made.Ok(), "MatchUi: a built-in clip is broken");
  return made.value;
}

// Both board buttons share one controller: each is told which state to play.
std::shared_ptr<const platform::AnimatorController> BoardButtonController() {
  // Built on the first call and kept in a function-local static, so later calls return the same
  // controller without building the clips again.
  static const auto controller = [] {
    using platform::AnimatorController;
    // The default state has no clip, so a button rests at its own scale until told otherwise.
    AnimatorController::Layer layer{.name = "Base", .defaultState = "Shown"};
    layer.states = {{.name = "Shown"},
                    {.name = "ClaimAppear", .clip = Pop("ClaimAppear")},
                    {.name = "NextWaveButtonAppear", .clip = Pop("NextWaveButtonAppear")}};
    // Both appear states lead back to "Shown" by themselves when their clip has run. No transition
    // leads into them, so they have to be played by name; renaming a state breaks the code that
    // plays it.
    layer.transitions = {{.from = "ClaimAppear", .to = "Shown", .exitTime = 1.f},
                         {.from = "NextWaveButtonAppear", .to = "Shown", .exitTime = 1.f}};
    auto made = AnimatorController::Create({.name = "ScoreBoardButton", .layers = {std::move(layer)}});
    PLATFORM_ASSERT(made.Ok(), "MatchUi: the board buttons' controller is broken");
    return made.value;
  }();
  return controller;
}

// A level picture holder: its picture sits on the first child of its first child.
platform::Image& LevelPictureHolder(platform::Scene& scene, const std::string& name, SceneObject& panel) {
  // The result is the holder's frame, not the picture, so a caller swaps the picture by walking
  // down to the first child's first child. Adding another child ahead of "Frame" or "Picture"
  // would send that walk to the wrong object. The position is zero because the panel's row layout
  // arranges the holders.
  SceneObject& holder = Place(scene, name, panel, {0.f, 1.f}, {0.5f, 0.5f}, {0.f, 0.f}, {96.f, 60.f});
  platform::Image& frame = Panel(holder, ColorFromBytes(30, 30, 40, 200), false, 0.5f);
  SceneObject& inner = Fill(scene, "Frame", holder);
  SceneObject& picture = Place(scene, "Picture", inner, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {88.f, 52.f});
  Picture(picture, SpriteArt::LevelPicture(0));
  return frame;
}

void BuildHud(platform::Scene& scene, SceneObject& canvas, int indicatorCount, MatchUi::Refs& refs) {
  SceneObject& hud = Fill(scene, "Hud", canvas);
  // A shade behind the read-outs, darkest at the top, so they read over a bright sky or hull.
  SceneObject& shade = Fill(scene, "TopShade", hud);
  UiRect& band = UiRect::Ensure(shade);
  band.SetAnchors({0.f, 1.f}, {1.f, 1.f});
  band.SetSizeDelta({0.f, kTopShadeHeight});
  band.SetAnchoredPosition({0.f, -kTopShadeHeight * 0.5f});
  shade.GetTransform().SetLocalEulerAngles({0.f, 0.f, 180.f});  // the fade is solid at its bottom
  shade.AddComponent<platform::PortraitPlacement>().portrait = {
      .anchorMin = {0.f, 1.f}, .anchorMax = {1.f, 1.f}, .position = {0.f, -kPortraitTopShadeHeight * 0.5f},
      .sizeDelta = {0.f, kPortraitTopShadeHeight}};
  Picture(shade, "", ColorFromBytes(8, 10, 20, 130)).fadesUp = true;
  SceneObject& panel = Place(scene, "LevelInfoPanel", hud, {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -30.f}, {720.f, 90.f});
  // Upright, the name, the title and the knockouts share the top row, and the bar goes under
  // the rage meter.
  InPortrait(panel, {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -112.f}, {720.f, 90.f});
  auto& row = panel.AddComponent<platform::HorizontalLayout>();
  row.spacing = 6.f;
  row.childAlignment = Alignment::MiddleCenter;
  refs.levelInfoPanel = panel;
  refs.currentLevelImage = LevelPictureHolder(scene, "CurrentLevelImage", panel);
  refs.nextLevelImage = LevelPictureHolder(scene, "NextLevelImage", panel);

  SceneObject& name = Place(scene, "LevelName", hud, {0.f, 1.f}, {0.f, 1.f}, {24.f, -20.f}, {300.f, 40.f});
  InPortrait(name, {0.f, 1.f}, {0.f, 1.f}, {24.f, -20.f}, {250.f, 40.f});
  refs.levelName = Label(name, "", 26.f, kWhite, Alignment::UpperLeft);
  SceneObject& title = Place(scene, "WaveTitle", hud, {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -126.f}, {300.f, 40.f});
  InPortrait(title, {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -18.f}, {180.f, 40.f});
  refs.waveTitle = Label(title, "", 32.f);

  SceneObject& enemies = Place(scene, "EnemiesInfo", hud, {1.f, 1.f}, {1.f, 1.f}, {-24.f, -20.f}, {220.f, 32.f});
  auto& enemyRow = enemies.AddComponent<platform::HorizontalLayout>();
  enemyRow.spacing = 6.f;
  enemyRow.childAlignment = Alignment::MiddleRight;
  for (int i = 0; i < indicatorCount; ++i) {
    SceneObject& indicator =
        Place(scene, "Indicator" + std::to_string(i), enemies, {0.f, 1.f}, {0.5f, 0.5f}, {0.f, 0.f}, {28.f, 28.f});
    platform::Image& dot = Picture(indicator, SpriteArt::kIndicator);
    refs.indicators.emplace_back(dot);
    // A knockout ticks the dot as well as colouring it.
    SceneObject& tick = Place(scene, "KnockedOut", indicator, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {20.f, 20.f});
    Picture(tick, SpriteArt::kTick, kInk);
    auto& mark = indicator.AddComponent<ColourMark>();
    mark.watched = dot;
    {
      const platform::Color32 k = MatchUi::kKilledIndicatorColor;
      mark.when = ColorFromBytes(k.r, k.g, k.b, k.a);
    }
    mark.mark = tick;
    tick.SetActive(false);
    indicator.SetActive(false);
  }
  // What the dots count, under them.
  Label(Place(scene, "EnemiesCaption", hud, {1.f, 1.f}, {1.f, 1.f}, {-24.f, -56.f}, {220.f, 22.f}), "KNOCKOUTS", 18.f,
        ColorFromBytes(220, 225, 235), Alignment::MiddleRight);

  // Above the fighters, below where the marker of an enemy far ahead stands.
  SceneObject& warning = Place(scene, "WarningImage", hud, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 90.f}, {88.f, 88.f});
  refs.warning = Picture(warning, SpriteArt::kWarning);
  warning.SetActive(false);
}

void BuildControls(platform::Scene& scene, SceneObject& canvas, MatchUi::Refs& refs) {
  SceneObject& controls = Fill(scene, "Controls", canvas);
  refs.controls = controls;

  // Under the controls: an enemy the camera does not see gets a marker at the edge, pointing at it.
  SceneObject& edge = Fill(scene, "EdgeMarkers", controls);
  refs.edgeMarkersHolder = edge;
  for (int i = 0; i < kEdgeMarkerCount; ++i) {
    SceneObject& marker =
        Place(scene, "EdgeMarker" + std::to_string(i), edge, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {40.f, 40.f});
    Picture(marker, SpriteArt::kIndicator, ColorFromBytes(230, 40, 40, 230));
    // The pointer sticks out on the enemy's side; the marker turns to aim it.
    Picture(Place(scene, "Pointer", marker, {1.f, 0.5f}, {0.f, 0.5f}, {-2.f, 0.f}, {16.f, 12.f}), "",
            ColorFromBytes(230, 40, 40, 230));
    refs.edgeMarkers.emplace_back(marker);
    marker.SetActive(false);
  }

  using L = ControlsLayout;
  constexpr float stickAt = L::kStickMargin + L::kStickSize / 2, attackAt = L::kAttackMargin + L::kAttackSize / 2;
  SceneObject& stick = Place(scene, "Joystick", controls, {0.f, 0.f}, {0.5f, 0.5f}, {stickAt, stickAt},
                             {L::kStickSize, L::kStickSize});
  Picture(stick, SpriteArt::kJoystickBack, kWhite, true);
  auto& joystick = stick.AddComponent<platform::Joystick>();
  SceneObject& handle =
      Place(scene, "Handle", stick, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {L::kHandleSize, L::kHandleSize});
  Picture(handle, SpriteArt::kJoystickHandle);
  joystick.handle = UiRect::Ensure(handle);
  joystick.handleRange = 0.6f;
  joystick.deadZone = 0.1f;
  refs.joystick = joystick;

  SceneObject& attack = Place(scene, "AttackButton", controls, {1.f, 0.f}, {0.5f, 0.5f}, {-attackAt, attackAt},
                              {L::kAttackSize, L::kAttackSize});
  Picture(attack, SpriteArt::kAttackButton, kWhite, true);
  refs.attackControl = attack.AddComponent<platform::PointerTrigger>();

  // Under the level's name, clear of the fighter at the bottom of the view.
  SceneObject& bar = Place(scene, "RageBar", controls, {0.f, 1.f}, {0.f, 1.f}, {100.f, -74.f}, {200.f, 24.f});
  Panel(bar, ColorFromBytes(20, 20, 30, 200), false, 0.6f);
  Label(Place(scene, "RageLabel", bar, {0.f, 0.5f}, {1.f, 0.5f}, {-10.f, 0.f}, {80.f, 28.f}), "RAGE", 22.f,
        kWhite, Alignment::MiddleRight);
  SceneObject& area = Fill(scene, "FillArea", bar);
  SceneObject& fill = Fill(scene, "Fill", area);
  Panel(fill, ColorFromBytes(230, 50, 30), false, 0.6f);
  auto& slider = bar.AddComponent<platform::Slider>();
  slider.fillRect = UiRect::Ensure(fill);
  slider.interactable = false;
  refs.rageSlider = slider;
  controls.SetActive(false);
}

void BuildMenu(platform::Scene& scene, SceneObject& canvas, MatchUi::Refs& refs) {
  SceneObject& menu = Fill(scene, "Menu", canvas);
  refs.menu = menu;
  // The fighter stands in the middle between waves: the menu keeps to the edges around it.
  SceneObject& play = Place(scene, "PlayButton", menu, {1.f, 0.5f}, {1.f, 0.5f}, {-24.f, 100.f}, {260.f, 84.f});
  // Upright, the fighter fills the middle from side to side: the buttons stack under its feet.
  InPortrait(play, {0.5f, 0.f}, {0.5f, 0.f}, {0.f, 216.f}, {300.f, 80.f});
  refs.playButton = ButtonOn(scene, play, SpriteArt::kButton, ColorFromBytes(90, 210, 90), "PLAY", 40.f);

  SceneObject& on = Place(scene, "SoundOnButton", menu, {1.f, 0.f}, {1.f, 0.f}, {-24.f, 24.f}, {64.f, 64.f});
  refs.soundOnButton = ButtonOn(scene, on, SpriteArt::kSoundOn, kWhite, "", 0.f);
  SceneObject& off = Place(scene, "SoundOffButton", menu, {1.f, 0.f}, {1.f, 0.f}, {-24.f, 24.f}, {64.f, 64.f});
  refs.soundOffButton = ButtonOn(scene, off, SpriteArt::kSoundOff, kWhite, "", 0.f);

  SceneObject& wallet = Place(scene, "Wallet", menu, {0.f, 0.f}, {0.f, 0.f}, {24.f, 24.f}, {220.f, 48.f});
  Picture(Place(scene, "CoinIcon", wallet, {0.f, 0.5f}, {0.f, 0.5f}, {0.f, 0.f}, {44.f, 44.f}), SpriteArt::kCoin);
  refs.wallet = Label(Place(scene, "WalletCoins", wallet, {0.f, 0.5f}, {0.f, 0.5f}, {54.f, 0.f}, {160.f, 44.f}), "0",
                      32.f, kWhite, Alignment::MiddleLeft);
}

void BuildScoreBoard(platform::Scene& scene, SceneObject& canvas, MatchUi::Refs& refs) {
  SceneObject& board = Fill(scene, "ScoreBoard", canvas);
  refs.scoreBoard = board;
  Picture(board, "", kDim, true);  // covers the menu under it
  SceneObject& card = Place(scene, "Card", board, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, -20.f}, {540.f, 400.f});
  Panel(card, ColorFromBytes(245, 240, 230), false, 1.4f);
  refs.matchResult = Picture(Place(scene, "MatchResult", card, {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -24.f}, {120.f, 120.f}),
                             SpriteArt::kMatchWin);
  Label(Place(scene, "EarnedLabel", card, {0.5f, 1.f}, {1.f, 1.f}, {-4.f, -150.f}, {170.f, 40.f}), "EARNED", 26.f, kInk);
  refs.earnedCoins = Label(Place(scene, "EarnedCoins", card, {0.5f, 1.f}, {0.f, 1.f}, {4.f, -150.f}, {160.f, 40.f}), "0",
                           32.f, kInk);
  SceneObject& total = Place(scene, "Total", card, {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -204.f}, {300.f, 48.f});
  SceneObject& target = Place(scene, "CoinTarget", total, {0.f, 0.5f}, {0.5f, 0.5f}, {30.f, 0.f}, {44.f, 44.f});
  Picture(target, SpriteArt::kCoin);
  refs.coinTarget = target;
  refs.finalCoins = Label(Place(scene, "FinalCoins", total, {0.f, 0.5f}, {0.f, 0.5f}, {64.f, 0.f}, {220.f, 44.f}), "0", 36.f,
                          kInk, Alignment::MiddleLeft);
  refs.coinOrigin = Place(scene, "CoinOrigin", card, {0.5f, 1.f}, {0.5f, 0.5f}, {0.f, -90.f}, {10.f, 10.f});

  SceneObject& claim = Place(scene, "ClaimButton", card, {0.5f, 0.f}, {0.5f, 0.f}, {-125.f, 28.f}, {220.f, 76.f});
  refs.claimButton = ButtonOn(scene, claim, SpriteArt::kButton, ColorFromBytes(250, 200, 60), "CLAIM x2", 30.f);
  refs.claimAnimator = claim.AddComponent<platform::Animator>(BoardButtonController());
  claim.SetActive(false);
  SceneObject& next = Place(scene, "NextWaveButton", card, {0.5f, 0.f}, {0.5f, 0.f}, {125.f, 28.f}, {220.f, 76.f});
  refs.nextWaveButton = ButtonOn(scene, next, SpriteArt::kButton, ColorFromBytes(90, 210, 90), "NEXT", 30.f);
  refs.nextWaveAnimator = next.AddComponent<platform::Animator>(BoardButtonController());
  next.SetActive(false);
  board.SetActive(false);
}

void BuildLoading(platform::Scene& scene, SceneObject& canvas, MatchUi::Refs& refs) {
  SceneObject& loading = Fill(scene, "Loading", canvas);
  Picture(loading, "", kDim, true);  // nothing under it takes a tap while an advertisement loads
  Label(Place(scene, "Label", loading, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {500.f, 80.f}), "LOADING...", 48.f);
  refs.loading = loading;
  loading.SetActive(false);
}

// Templates stay under an inactive holder; their own flags are on, so copies come out active.
void BuildTemplates(platform::Scene& scene, SceneObject& canvas, MatchUi::Refs& refs) {
  SceneObject& holder = Fill(scene, "UiTemplates", canvas);
  holder.SetActive(false);

  SceneObject& cell = Place(scene, "LevelInfoBar", holder, {0.f, 1.f}, {0.5f, 0.5f}, {0.f, 0.f}, {20.f, 60.f});
  auto& bar = cell.AddComponent<LevelInfoBar>();
  SceneObject& face = Fill(scene, "Face", cell);
  bar.image = Picture(face, SpriteArt::kCellFace);
  bar.image->sliced = true;
  // A won wave's cell gets a tick on its green, so it does not read by colour alone, and a
  // shade that takes the glare off the pure green the match paints it.
  SceneObject& done = Fill(scene, "Won", face);
  Picture(done, SpriteArt::kCellFace, ColorFromBytes(0, 40, 20, 110)).sliced = true;
  Picture(Place(scene, "Tick", done, {0.5f, 0.f}, {0.5f, 0.f}, {0.f, 4.f}, {16.f, 16.f}), SpriteArt::kTick, kInk);
  auto& won = cell.AddComponent<ColourMark>();
  won.watched = bar.image;
  won.when = {0.f, 1.f, 0.f, 1.f};
  won.mark = done;
  done.SetActive(false);
  SceneObject& icon = Place(scene, "BossIcon", cell, {0.5f, 1.f}, {0.5f, 0.f}, {0.f, 6.f}, {22.f, 22.f});  // clear of the pulse
  bar.bossIcon = Picture(icon, SpriteArt::kBossIcon);
  icon.SetActive(false);
  auto& pulse = cell.AddComponent<platform::ClipPlayer>();
  pulse.playAutomatically = false;
  auto clip = platform::Clip::Create(
      {.name = "CurrentWavePulse",
       .length = 0.8f,
       .loop = true,
       .tracks = {platform::ClipTrack::LocalScale("Face", {{0.f, glm::vec3(1.f)}, {0.4f, glm::vec3(1.2f, 1.1f, 1.f)}, {0.8f, glm::vec3(1.f)}})}});
  PLATFORM_ASSERT(clip.Ok(), "MatchUi: the cell's clip is broken");
  pulse.clip = clip.value;
  bar.anim = pulse;
  refs.cellTemplate = cell;

  SceneObject& banner = Place(scene, "BossFight", holder, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 60.f}, {520.f, 110.f});
  Panel(banner, ColorFromBytes(150, 20, 30, 230), false, 1.2f);
  Label(Fill(scene, "Label", banner), "BOSS FIGHT!", 64.f, ColorFromBytes(255, 220, 60));
  auto& bannerPop = banner.AddComponent<platform::ClipPlayer>();
  bannerPop.clip = Pop("BossFightAppear");
  refs.bossBanner = banner;

  SceneObject& coin = Place(scene, "CoinVFX", holder, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {40.f, 40.f});
  Picture(coin, SpriteArt::kCoin);
  refs.coinVfx = coin;
}

}  // namespace

MatchUi::Refs MatchUi::Build(platform::Scene& scene, int indicatorCount) {
  Refs refs;
  SceneObject& canvasObject = scene.CreateObject("Canvas");
  auto& canvas = canvasObject.AddComponent<platform::Canvas>();
  canvas.referenceResolution = {kReferenceWidth, kReferenceHeight};
  canvas.matchWidthOrHeight = 0.5f;
  canvasObject.AddComponent<ScreenFit>();
  refs.canvas = canvasObject;
  // Drawn in this order: the fight's read-outs, the controls, then the overlays above them.
  BuildHud(scene, canvasObject, indicatorCount, refs);
  BuildControls(scene, canvasObject, refs);
  BuildMenu(scene, canvasObject, refs);
  BuildScoreBoard(scene, canvasObject, refs);
  BuildLoading(scene, canvasObject, refs);
  BuildTemplates(scene, canvasObject, refs);
  return refs;
}

}  // namespace NALVEX::Gumbrawl
