#pragma once
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "scenes/UiBuild.h"

namespace platform {
class Scene;
class Transform;
}  // namespace platform

namespace NALVEX::Gumbrawl {

class CoinManager;
class OutfitChanger;

/// The game scene's economy screens, on the match screen's canvas (1280 × 720 reference):
///
///   Canvas/Menu/WardrobeButton, VideoCoinsButton, RestartButton, MenuButton
///   Canvas/Wardrobe        hidden: CharacterSelection with its tabs ("OutfitTab", "PropTab"),
///                          the lists "OutfitsList/Content" and "PropsList/Content" (tiles
///                          Item_01.. are made there on the wardrobe's first opening), "BuyButton",
///                          "SelectButton", "BackButton" and the balance "WardrobeCoins"
///   Canvas/WardrobeTemplates  inactive: the tile template "ItemTile" (active itself, so copies
///                          come out active), its price tag the grandparent of its price label
///   Canvas/LoadingScreen   hidden, drawn over everything: "LoadingBar" (0..1) and
///                          "SceneActivation/ContinueButton"
///
/// The lower third of the screen holds the lists and the upper corners the buttons, so the
/// fighter between waves stays in view: it is the wardrobe's preview fighter.
class WardrobeUi {
 public:
  /// How long the menu and the wardrobe take to hand over to each other: the one shown closes
  /// backwards in this time, then the other opens.
  static constexpr float kPanelTransitionSeconds = UiBuild::kPanelTransitionSeconds;

  struct Refs {
    platform::Ref<platform::SceneObject> panel;
    platform::Ref<platform::Button> wardrobeButton;
    platform::Ref<platform::ScrollView> outfitsList;
    platform::Ref<platform::ScrollView> propsList;
    platform::Ref<platform::SceneObject> itemTemplate;
    platform::Ref<platform::Button> outfitTab;
    platform::Ref<platform::Text> outfitTabText;
    platform::Ref<platform::Button> propTab;
    platform::Ref<platform::Text> propTabText;
    platform::Ref<platform::Button> buyButton;
    platform::Ref<platform::Button> selectButton;
    platform::Ref<platform::Button> backButton;
    platform::Ref<platform::Text> coins;
    platform::Ref<platform::Button> videoCoinsButton;
    platform::Ref<platform::Button> restartButton;
    platform::Ref<platform::Button> menuButton;
    platform::Ref<platform::SceneObject> loadingScreen;
    platform::Ref<platform::Slider> loadingBar;
    platform::Ref<platform::SceneObject> sceneActivation;
    platform::Ref<platform::Button> continueButton;
  };

  /// Lays the screens out under `canvas`, the menu's buttons under `menu`, and registers the
  /// tiles' icons (outfits and props) with the texture registry.
  static Refs Build(platform::Scene& scene, platform::SceneObject& canvas, platform::SceneObject& menu);

  /// Puts CharacterSelection on the wardrobe (its first frame is the first opening), the
  /// LevelManager under `managers`, the AdViewer on the video button, and binds every button.
  /// `preview` is the fighter the wardrobe dresses; `wallet` runs the balance label.
  static void Wire(platform::Scene& scene, const Refs& refs, platform::Transform& managers,
                   const platform::Ref<platform::SceneObject>& menu, const platform::Ref<OutfitChanger>& preview,
                   CoinManager& wallet);
};

}  // namespace NALVEX::Gumbrawl
