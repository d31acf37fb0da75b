/*
 * Builds the game's menu in code: a canvas with the pictures and buttons, the hidden options panel
 * and loading screen, and the managers behind the buttons. Each builder leaves its handles in one
 * Ui value that later steps read. BuildManagers therefore follows the builders of controls: it
 * adds the managers, gives them those handles and binds the clicks while they are inactive, then
 * switches them on. The stored options are applied last, when the objects they act on exist.
 */
#include "scenes/MenuScene.h"

#include <string>

#include "ads/AdManager.h"
#include "ads/AdViewer.h"
#include "art/SpriteArt.h"
#include "helpers/LevelManager.h"
#include "menus/AudioManager.h"
#include "menus/AudioPlayer.h"
#include "menus/Notification.h"
#include "menus/SettingsManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiRect.h"
#include "scenes/MatchUi.h"
#include "scenes/OptionsUi.h"
#include "scenes/SceneWiring.h"
#include "scenes/ScreenFit.h"
#include "scenes/OptionEffects.h"
#include "scenes/UiBuild.h"
#include "sounds/SoundBank.h"
#include "wardrobe/CoinManager.h"

namespace NALVEX::Gumbrawl {

namespace {

using namespace UiBuild;
using namespace SceneWiring;
using platform::Alignment;
using platform::ColorFromBytes;
using platform::Ref;
using platform::SceneObject;

// Carries handles from the builders to BuildManagers. It is a local of MenuScene::Build, so
// whatever outlives the build must copy the Ref it needs. BuildManagers uses loader and
// interstitial directly, so BuildLoader and BuildFront must have run.
struct Ui {
  Ref<SceneObject> canvas;
  Ref<platform::Image> shareImage;
  Ref<platform::Button> play;
  Ref<platform::Button> soundOn;
  Ref<platform::Button> soundOff;
  Ref<platform::Button> share;
  Ref<platform::Button> privacy;
  Ref<platform::Button> moreGames;
  Ref<platform::Button> interstitial;
  Ref<platform::Button> options;
  OptionsUi::Refs optionsUi;
  // Passed to OptionsUi::Wire as the screen to return to. It is given no AnimPlayer, so opening
  // just switches the options panel on; the back button still needs a live object here to close
  // it.
  Ref<SceneObject> background;
  Ref<platform::Text> wallet;
  Ref<SceneObject> adLoading;
  // The scene loader's object and its parts.
  Ref<SceneObject> loader;
  Ref<SceneObject> loadingScreen;
  Ref<platform::Slider> loadingBar;
  Ref<SceneObject> continueHolder;
  Ref<platform::Button> continueButton;
};

// Places a 230 × 70 button by its bottom centre, measured from the middle of the canvas's bottom
// edge: x = -375 spans -490 to -260. Centres 250 apart, as BuildFront uses, leave gaps of 20.
platform::Button& MenuButton(platform::Scene& scene, SceneObject& parent, const char* name, glm::vec2 position,
                             const char* text, platform::Color color) {
  SceneObject& o = Place(scene, name, parent, {0.5f, 0.f}, {0.5f, 0.f}, position, {230.f, 70.f});
  return ButtonOn(scene, o, SpriteArt::kButton, color, text, 26.f);
}

// Children are created back to front, since a later sibling covers an earlier one: the background
// comes first and the advertisement cover last. Anything that must stay under that cover belongs
// before it.
void BuildFront(platform::Scene& scene, SceneObject& canvas, Ui& ui) {
  SceneObject& background = Fill(scene, "Background", canvas);
  Picture(background, "", ColorFromBytes(32, 44, 78));
  ui.background = background;
  // Clear of the title above, Play between them and the row of buttons below.
  FightersArt(scene, canvas, 430.f, 150.f, {200.f, 250.f}, {190.f, 640.f});  // upright: under the title
  // The logo and title keep to the top, above the band where notices hang.
  ui.shareImage = Picture(Place(scene, "Logo", canvas, {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -20.f}, {88.f, 88.f}),
                          SpriteArt::kMatchWin);
  // The logo reaches from 20 to 108 units below the top edge and the title from 112 to 188, so
  // enlarging the logo means moving the title.
  Label(Place(scene, "Title", canvas, {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -112.f}, {640.f, 76.f}), "GUMBRAWL", 76.f,
        ColorFromBytes(255, 220, 60));

  SceneObject& play = Place(scene, "PlayButton", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, -40.f}, {300.f, 96.f});
  InPortrait(play, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, -160.f}, {300.f, 96.f});
  ui.play = ButtonOn(scene, play, SpriteArt::kButton, ColorFromBytes(90, 210, 90), "PLAY", 46.f);

  // The four small buttons in one row along the bottom.
  const platform::Color kLink = ColorFromBytes(170, 200, 240);
  ui.share = MenuButton(scene, canvas, "ShareButton", {-375.f, 40.f}, "SHARE", kLink);
  ui.privacy = MenuButton(scene, canvas, "PrivacyPolicyButton", {-125.f, 40.f}, "PRIVACY", kLink);
  ui.moreGames = MenuButton(scene, canvas, "MoreGamesButton", {125.f, 40.f}, "MORE GAMES", kLink);
  ui.interstitial = MenuButton(scene, canvas, "InterstitialButton", {375.f, 40.f}, "WATCH AD", ColorFromBytes(250, 200, 60));
  // Upright, two rows of two.
  const std::pair<platform::Button*, glm::vec2> upright[] = {{ui.share.Get(), {-125.f, 124.f}},
                                                             {ui.privacy.Get(), {125.f, 124.f}},
                                                             {ui.moreGames.Get(), {-125.f, 40.f}},
                                                             {ui.interstitial.Get(), {125.f, 40.f}}};
  // Rows 84 apart with buttons 70 high leave 14 units between them, and a pair spans 480 units
  // where the single row needs 980.
  for (const auto& [button, at] : upright) InPortrait(button->Object(), {0.5f, 0.f}, {0.5f, 0.f}, at, {230.f, 70.f});

  // Both sound buttons take the same corner rectangle and are bound to the same ToggleSound, so
  // they act as one switch and have to be moved together.
  SceneObject& on = Place(scene, "SoundOnButton", canvas, {1.f, 1.f}, {1.f, 1.f}, {-24.f, -24.f}, {72.f, 72.f});
  ui.soundOn = ButtonOn(scene, on, SpriteArt::kSoundOn, kWhite, "", 0.f);
  SceneObject& off = Place(scene, "SoundOffButton", canvas, {1.f, 1.f}, {1.f, 1.f}, {-24.f, -24.f}, {72.f, 72.f});
  ui.soundOff = ButtonOn(scene, off, SpriteArt::kSoundOff, kWhite, "", 0.f);
  // Beside the sound switch, above the title.
  ui.options = OptionsUi::OpenButton(scene, canvas, {1.f, 1.f}, {-112.f, -24.f}, {200.f, 72.f});

  SceneObject& wallet = Place(scene, "Wallet", canvas, {0.f, 1.f}, {0.f, 1.f}, {24.f, -24.f}, {240.f, 56.f});
  Picture(Place(scene, "CoinIcon", wallet, {0.f, 0.5f}, {0.f, 0.5f}, {0.f, 0.f}, {48.f, 48.f}), SpriteArt::kCoin);
  ui.wallet = Label(Place(scene, "WalletCoins", wallet, {0.f, 0.5f}, {0.f, 0.5f}, {58.f, 0.f}, {180.f, 48.f}), "0",
                    34.f, kWhite, Alignment::MiddleLeft);

  SceneObject& adLoading = Fill(scene, "AdLoading", canvas);
  Picture(adLoading, "", kDim, true);  // nothing under it takes a tap while an advertisement loads
  Label(Place(scene, "Label", adLoading, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {500.f, 80.f}), "LOADING...", 48.f);
  ui.adLoading = adLoading;
  adLoading.SetActive(false);
}

// The loader's object fills the canvas and holds the loading screen, so that when the loader
// moves itself last under Canvas the screen covers everything else.
void BuildLoader(platform::Scene& scene, SceneObject& canvas, Ui& ui) {
  SceneObject& loader = Fill(scene, "SceneLoader", canvas);
  // Switched off before anything is put in it; BuildManagers adds the LevelManager to this object
  // and switches it on once the fields are set.
  loader.SetActive(false);
  ui.loader = loader;

  const LoadingScreenParts parts = LoadingScreen(scene, loader);
  ui.loadingScreen = parts.screen;
  ui.loadingBar = parts.bar;
  ui.continueHolder = parts.activation;
  ui.continueButton = parts.continueButton;
}

void BuildManagers(platform::Scene& scene, const Ui& ui) {
  SceneObject& managers = scene.CreateObject("Managers");
  managers.SetActive(false);
  platform::Transform* root = &managers.GetTransform();

  auto& loader = ui.loader->AddComponent<Helpers::LevelManager>();
  loader.loadingScreen = ui.loadingScreen;
  loader.loadingBar = ui.loadingBar;
  loader.sceneActivationButton = ui.continueHolder;

  AudioManager& audio = AddAudioManager(scene, root, ui.soundOn, ui.soundOff);
  AddMusic(scene, root, nullptr);

  auto& links = scene.CreateObject("SettingsManager", root).AddComponent<SettingsManager>();
  links.shareImage = ui.shareImage;
  links.shareMessage = MenuScene::kShareMessage;
  links.url_share_android = MenuScene::kShareAndroid;
  links.url_share_iOS = MenuScene::kShareIos;
  links.url_privacy_android = MenuScene::kPrivacyAndroid;
  links.url_privacy_iOS = MenuScene::kPrivacyIos;
  links.url_moreGames_android = MenuScene::kMoreGamesAndroid;
  links.url_moreGames_iOS = MenuScene::kMoreGamesIos;

  auto& ads = scene.CreateObject("AdManager", root).AddComponent<AdManager>();
  // There is no ad network here: the simulated service answers the test units.
  ads.useTestAds = true;
  ads.loading = ui.adLoading;

  SceneObject& walletObject = scene.CreateObject("CoinManager", root);
  auto& wallet = walletObject.AddComponent<CoinManager>();
  auto& coinAudio = walletObject.AddComponent<platform::AudioSource>();
  coinAudio.clip = SoundBank::Coin();
  wallet.coinAudio = coinAudio;
  wallet.walletCoinsText = ui.wallet;
  // The manager listens to its own event. The lambda holds a Ref, so a call after the component is
  // gone finds it empty and does nothing.
  wallet.OnCoinsUpdated.AddListener([w = Ref<CoinManager>(wallet)] {
    if (w) w->RefreshWalletCoins();
  });

  // The bindings of the scene: what the buttons call.
  Bind(ui.play, loader, &Helpers::LevelManager::LoadGameScene);
  Bind(ui.continueButton, loader, &Helpers::LevelManager::TapToContinue);
  Bind(ui.soundOn, audio, &AudioManager::ToggleSound);
  Bind(ui.soundOff, audio, &AudioManager::ToggleSound);
  Bind(ui.share, links, &SettingsManager::Share);
  Bind(ui.privacy, links, &SettingsManager::PrivacyPolicy);
  Bind(ui.moreGames, links, &SettingsManager::MoreGames);
  auto& viewer = ui.interstitial->Object().AddComponent<AdViewer>();
  viewer.adType = AdKind::Interstitial;
  Bind(ui.interstitial, viewer, &AdViewer::ViewAd);

  // Each pair is a button and the number handed to ClickSound for it. The options' own buttons are
  // absent because OptionsUi::Wire makes that call for them.
  const std::pair<Ref<platform::Button>, int> clicks[] = {{ui.play, 0},      {ui.continueButton, 0}, {ui.soundOn, 3},
                                                          {ui.soundOff, 3},  {ui.share, 1},          {ui.privacy, 1},
                                                          {ui.moreGames, 1}, {ui.interstitial, 2}};
  for (const auto& [button, index] : clicks) ClickSound(button, index);

  // The menu itself never closes: the options open over it and, closing, leave it as it was.
  OptionsUi::Wire(ui.optionsUi, ui.options, ui.background);

  // Field assignments and bindings for the managers and the loader belong above this point,
  // because both objects wake here, the loader first.
  ui.loader->SetActive(true);
  managers.SetActive(true);
}

}  // namespace

void MenuScene::Register() {
  RegisterNotificationResource();
  platform::SceneRegistry::Register(kName, [](platform::Scene& scene) { Build(scene); });
}

void MenuScene::Build(platform::Scene& scene) {
  // The menu shows no level pictures: the other sprites are enough.
  SpriteArt::RegisterAll({});
  Ui ui;
  SceneObject& canvasObject = scene.CreateObject("Canvas");
  auto& canvas = canvasObject.AddComponent<platform::Canvas>();
  // The size comes from MatchUi, so changing it there rescales the menu too; the positions in
  // BuildFront are in these units.
  canvas.referenceResolution = {MatchUi::kReferenceWidth, MatchUi::kReferenceHeight};
  canvas.matchWidthOrHeight = 0.5f;
  canvasObject.AddComponent<ScreenFit>();
  ui.canvas = canvasObject;
  BuildFront(scene, canvasObject, ui);
  // Built after the front so that the open panel covers it, and before the loader so that the
  // loading screen covers the panel.
  ui.optionsUi = OptionsUi::Build(scene, canvasObject);
  BuildLoader(scene, canvasObject, ui);
  BuildManagers(scene, ui);
  // The player's keys and text size.
  OptionEffects::Apply(platform::Engine::Current().GetSettings(), scene);
}

}  // namespace NALVEX::Gumbrawl
