#include "scenes/WardrobeUi.h"

#include <string>
#include <vector>

#include "ads/AdViewer.h"
#include "art/OutfitArt.h"
#include "art/PixelCanvas.h"
#include "art/SpriteArt.h"
#include "helpers/AnimPlayer.h"
#include "helpers/LevelManager.h"
#include "menus/AudioPlayer.h"
#include "platform/anim/Clip.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/core/Assert.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextureRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/ui/HorizontalLayout.h"
#include "platform/ui/UiRect.h"
#include "scenes/SceneWiring.h"
#include "platform/ui/PortraitPlacement.h"
#include "scenes/UiBuild.h"
#include "wardrobe/CharacterSelection.h"
#include "wardrobe/CoinManager.h"
#include "wardrobe/Item.h"
#include "wardrobe/OutfitChanger.h"

namespace NALVEX::Gumbrawl {

namespace {

using namespace UiBuild;
using namespace SceneWiring;
using platform::Alignment;
using platform::ColorFromBytes;
using platform::Ref;
using platform::SceneObject;
using platform::UiRect;

constexpr float kListHeight = 150.f;
constexpr float kListBottom = 8.f;
constexpr float kHeaderHeight = 176.f;  // over the whole of the match's read-outs
constexpr float kPortraitHeaderHeight = 236.f;
constexpr float kTileWidth = 116.f;
constexpr float kTileHeight = 130.f;
// RegisterPropIcons draws in fixed pixel coordinates around x = 16, so a new size here needs new
// coordinates there.
constexpr int kIconSize = 32;
const platform::Color kPanelTint = ColorFromBytes(20, 24, 34, 210);

// Both the registry key of the icon and its entry in the wardrobe's list, so the two have to
// match; index 2 gives "PropIcon2".
std::string PropIconName(int index) { return "PropIcon" + std::to_string(index); }

// An outfit's icon is its unhurt texture: the face above the torso reads as the costume.
std::vector<std::string> RegisterOutfitIcons() {
  // One entry per outfit in catalogue order, so a position in this list is also the outfit's
  // position in the catalogue. An outfit without a texture still takes its place, with an empty
  // name.
  std::vector<std::string> names;
  for (const Outfit& outfit : OutfitArt::Catalogue()) {
    std::shared_ptr<const platform::Texture> texture = outfit.DefaultOutfit();
    // The name is read before the move below, which leaves `texture` null.
    names.push_back(texture ? texture->Name() : std::string());
    platform::TextureRegistry::Add(std::move(texture));
  }
  return names;
}

// A head with the prop's colours on it, taken from the prop's own parts, so the icon follows
// whatever the props are made of; prop 0 (no prop) is the bare head.
std::vector<std::string> RegisterPropIcons(const OutfitChanger& fighter) {
  constexpr platform::Color32 kSkin{238, 191, 153, 255};
  constexpr platform::Color32 kOutline{30, 30, 40, 255};
  std::vector<std::string> names;
  // Each slot of `props` gets an icon, an unset one too, so icon i stays the icon of prop i.
  for (std::size_t i = 0; i < fighter.props.size(); ++i) {
    PixelCanvas c(kIconSize, kIconSize);
    c.Disc({16.f, 13.f}, 10.5f, kOutline);
    c.Disc({16.f, 13.f}, 9.5f, kSkin);
    c.Rect(12, 14, 14, 16, kOutline);
    c.Rect(18, 14, 20, 16, kOutline);
    // Gathered from the prop's direct children only, in child order. A child without a mesh
    // renderer or a material adds no colour, and an unset prop adds none at all.
    std::vector<platform::Color32> colours;
    if (const SceneObject* prop = fighter.props[i].Get())
      for (const platform::Transform* part : prop->GetTransform().Children())
        if (const auto* renderer = part->Object().GetComponent<platform::MeshRenderer>())
          if (const auto& material = renderer->SharedMaterial(); material)
            colours.push_back(platform::Color32::FromFloat(material->color));
    // Each colour a band over the head, from the crown up.
    for (std::size_t k = 0; k < colours.size(); ++k) {
      // Bands are 4 pixels high and start at row 20, over the upper part of the head: the first
      // runs from 20 to 24, the second from 24 to 28, the third from 28 to 32, the edge of the
      // canvas.
      const int y0 = 20 + static_cast<int>(k) * 4;
      c.Rect(7, y0, 25, y0 + 4, colours[k]);
    }
    names.push_back(PropIconName(static_cast<int>(i)));
    platform::TextureRegistry::Add(c.ToTexture(names.back()));
  }
  return names;
}


// `anchor` doubles as the pivot, so `position` is the inset from that corner or edge of the
// parent: {1, 0} with {-24, 194} puts the button's lower right corner 24 units in and 194 up. The
// text is 45% of the height, so a 64-unit button gets 28.8.
platform::Button& TextButton(platform::Scene& scene, SceneObject& parent, const char* name, glm::vec2 anchor,
                             glm::vec2 position, glm::vec2 size, platform::Color color, const char* text) {
  SceneObject& o = Place(scene, name, parent, anchor, anchor, position, size);
  return ButtonOn(scene, o, SpriteArt::kButton, color, text, size.y * 0.45f);
}

// A horizontal list across the bottom of the screen; its content grows with the tiles.
platform::ScrollView& List(platform::Scene& scene, SceneObject& panel, const char* name) {
  // Along the whole bottom edge, whatever the screen's width; low, so the preview fighter stays clear.
  SceneObject& view = Place(scene, name, panel, {0.5f, 0.f}, {0.5f, 0.f}, {0.f, kListBottom}, {0.f, kListHeight});
  UiRect::Ensure(view).SetAnchors({0.f, 0.f}, {1.f, 0.f});
  UiRect::Ensure(view).SetSizeDelta({-40.f, kListHeight});
  Panel(view, kPanelTint, true);  // takes the drags between tiles
  UiRect::Ensure(view).clipsChildren = true;
  auto& scroll = view.AddComponent<platform::ScrollView>();
  scroll.horizontal = true;
  scroll.vertical = false;
  SceneObject& content = scene.CreateObject("Content", &view.GetTransform());
  UiRect& rect = UiRect::Ensure(content);
  rect.SetAnchors({0.f, 0.f}, {0.f, 1.f});
  rect.SetPivot({0.f, 1.f});
  rect.SetSizeDelta({0.f, 0.f});
  rect.SetAnchoredPosition({0.f, 0.f});
  auto& row = content.AddComponent<platform::HorizontalLayout>();
  row.padding = {.left = 10.f, .right = 10.f, .top = 10.f, .bottom = 10.f};
  row.spacing = 12.f;
  row.childAlignment = Alignment::MiddleLeft;
  row.fitWidthToChildren = true;
  scroll.content = rect;
  return scroll;
}

// The tile: its own image takes the tap; the price tag is the grandparent of the price label.
SceneObject& ItemTemplate(platform::Scene& scene, SceneObject& holder) {
  SceneObject& tile = Place(scene, "ItemTile", holder, {0.f, 1.f}, {0.5f, 0.5f}, {0.f, 0.f}, {kTileWidth, kTileHeight});
  auto& item = tile.AddComponent<Item>();
  item.image = Panel(tile, ColorFromBytes(235, 235, 240), true, 0.8f);
  tile.AddComponent<platform::Button>();
  item.itemIcon = Picture(Place(scene, "Icon", tile, {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -6.f}, {80.f, 80.f}), "");
  // Under the price tag and a little smaller, so it shows only once the tag is hidden for an
  // item owned.
  SceneObject& owned = Place(scene, "OwnedTag", tile, {0.5f, 0.f}, {0.5f, 0.f}, {0.f, 8.f}, {96.f, 30.f});
  Panel(owned, ColorFromBytes(70, 170, 90), false, 0.6f);
  Picture(Place(scene, "Tick", owned, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {26.f, 26.f}), SpriteArt::kTick);
  SceneObject& tag = Place(scene, "PriceTag", tile, {0.5f, 0.f}, {0.5f, 0.f}, {0.f, 6.f}, {104.f, 34.f});
  Panel(tag, ColorFromBytes(40, 44, 56), false, 0.6f);
  SceneObject& row = Fill(scene, "PriceRow", tag);
  Picture(Place(scene, "Coin", row, {0.f, 0.5f}, {0.f, 0.5f}, {6.f, 0.f}, {26.f, 26.f}), SpriteArt::kCoin);
  item.priceText = Label(Place(scene, "Price", row, {0.f, 0.5f}, {0.f, 0.5f}, {34.f, 0.f}, {66.f, 30.f}), "", 24.f,
                         ColorFromBytes(255, 220, 60), Alignment::MiddleLeft);
  return tile;
}

void BuildMenuButtons(platform::Scene& scene, SceneObject& menu, WardrobeUi::Refs& refs) {
  refs.wardrobeButton = TextButton(scene, menu, "WardrobeButton", {0.5f, 0.f}, {-150.f, 24.f}, {260.f, 70.f},
                                   ColorFromBytes(120, 180, 250), "WARDROBE");
  refs.videoCoinsButton = TextButton(scene, menu, "VideoCoinsButton", {0.5f, 0.f}, {150.f, 24.f}, {260.f, 70.f},
                                     ColorFromBytes(250, 200, 60), "+1000 VIDEO");
  refs.restartButton = TextButton(scene, menu, "RestartButton", {1.f, 0.5f}, {-24.f, 0.f}, {260.f, 64.f},
                                  ColorFromBytes(235, 235, 240), "RESTART");
  refs.menuButton = TextButton(scene, menu, "MenuButton", {1.f, 0.5f}, {-24.f, -84.f}, {260.f, 64.f},
                               ColorFromBytes(235, 235, 240), "MENU");
  // Upright, in rows under the fighter's feet, below the play button.
  InPortrait(refs.wardrobeButton->Object(), {0.5f, 0.f}, {0.5f, 0.f}, {-150.f, 82.f}, {260.f, 62.f});
  InPortrait(refs.videoCoinsButton->Object(), {0.5f, 0.f}, {0.5f, 0.f}, {150.f, 82.f}, {260.f, 62.f});
  InPortrait(refs.restartButton->Object(), {0.5f, 0.f}, {0.5f, 0.f}, {-150.f, 150.f}, {260.f, 56.f});
  InPortrait(refs.menuButton->Object(), {0.5f, 0.f}, {0.5f, 0.f}, {150.f, 150.f}, {260.f, 56.f});
}

// A spotlight on the preview fighter, and a header over the match's read-outs, which stay up
// behind the panel. Neither takes taps.
void BuildBackdrop(platform::Scene& scene, SceneObject& panel) {
  Picture(Fill(scene, "Backdrop", panel), SpriteArt::kVignette, ColorFromBytes(12, 15, 26, 230));
  const platform::Color kHeader = ColorFromBytes(18, 22, 34);
  SceneObject& header = Fill(scene, "Header", panel);
  UiRect& rect = UiRect::Ensure(header);
  rect.SetAnchors({0.f, 1.f}, {1.f, 1.f});
  rect.SetPivot({0.5f, 1.f});
  rect.SetSizeDelta({0.f, kHeaderHeight});
  Picture(header, "", kHeader);
  // Upright, the read-outs it covers are two rows deep.
  header.AddComponent<platform::PortraitPlacement>().portrait = {.anchorMin = {0.f, 1.f}, .anchorMax = {1.f, 1.f},
                                                       .pivot = {0.5f, 1.f}, .sizeDelta = {0.f, kPortraitHeaderHeight}};
  // The tab hangs from the header over the wave title; its top corners hide inside the header.
  SceneObject& tab = Place(scene, "TitleTab", panel, {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -60.f}, {340.f, 98.f});
  InPortrait(tab, {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -60.f}, {260.f, 98.f});  // narrower: the wallet is beside it
  Panel(tab, kHeader);
  SceneObject& title = Place(scene, "WardrobeTitle", tab, {0.5f, 0.f}, {0.5f, 0.f}, {0.f, 4.f}, {320.f, 50.f});
  InPortrait(title, {0.5f, 0.f}, {0.5f, 0.f}, {0.f, 4.f}, {240.f, 50.f});
  Label(title, "WARDROBE", 34.f, ColorFromBytes(255, 220, 60));
}

void BuildWardrobe(platform::Scene& scene, SceneObject& canvas, WardrobeUi::Refs& refs) {
  SceneObject& panel = Fill(scene, "Wardrobe", canvas);
  refs.panel = panel;
  BuildBackdrop(scene, panel);
  refs.outfitsList = List(scene, panel, "OutfitsList");
  refs.propsList = List(scene, panel, "PropsList");

  const float tabsY = kListBottom + kListHeight + 8.f;
  refs.outfitTab = TextButton(scene, panel, "OutfitTab", {0.f, 0.f}, {20.f, tabsY}, {200.f, 56.f}, kWhite, "");
  refs.outfitTabText = Label(Fill(scene, "Label", refs.outfitTab->Object()), "OUTFITS", 26.f, kInk);
  refs.propTab = TextButton(scene, panel, "PropTab", {0.f, 0.f}, {230.f, tabsY}, {200.f, 56.f}, kWhite, "");
  refs.propTabText = Label(Fill(scene, "Label", refs.propTab->Object()), "PROPS", 26.f, kInk);

  refs.backButton = TextButton(scene, panel, "BackButton", {0.f, 1.f}, {24.f, -24.f}, {160.f, 64.f},
                               ColorFromBytes(235, 235, 240), "BACK");
  SceneObject& wallet = Place(scene, "WardrobeWallet", panel, {0.f, 1.f}, {0.f, 1.f}, {200.f, -32.f}, {220.f, 48.f});
  InPortrait(wallet, {0.f, 1.f}, {0.f, 1.f}, {24.f, -88.f}, {220.f, 48.f});  // under the back button
  Picture(Place(scene, "CoinIcon", wallet, {0.f, 0.5f}, {0.f, 0.5f}, {0.f, 0.f}, {44.f, 44.f}), SpriteArt::kCoin);
  refs.coins = Label(Place(scene, "WardrobeCoins", wallet, {0.f, 0.5f}, {0.f, 0.5f}, {54.f, 0.f}, {160.f, 44.f}), "0",
                     32.f, kWhite, Alignment::MiddleLeft);

  // Buy and select share a place: at most one of them shows.
  refs.buyButton = TextButton(scene, panel, "BuyButton", {1.f, 0.f}, {-24.f, tabsY}, {220.f, 70.f},
                              ColorFromBytes(90, 210, 90), "BUY");
  refs.selectButton = TextButton(scene, panel, "SelectButton", {1.f, 0.f}, {-24.f, tabsY}, {220.f, 70.f},
                                 ColorFromBytes(120, 180, 250), "SELECT");
  refs.buyButton->Object().SetActive(false);
  refs.selectButton->Object().SetActive(false);

  SceneObject& holder = Fill(scene, "WardrobeTemplates", canvas);
  holder.SetActive(false);
  refs.itemTemplate = ItemTemplate(scene, holder);
  panel.SetActive(false);
}

void BuildLoadingScreen(platform::Scene& scene, SceneObject& canvas, WardrobeUi::Refs& refs) {
  const LoadingScreenParts parts = LoadingScreen(scene, canvas);
  refs.loadingScreen = parts.screen;
  refs.loadingBar = parts.bar;
  refs.sceneActivation = parts.activation;
  refs.continueButton = parts.continueButton;
}

}  // namespace

// Leaves the buttons without listeners; they respond only after Wire has run with the returned
// handles.
WardrobeUi::Refs WardrobeUi::Build(platform::Scene& scene, SceneObject& canvas, SceneObject& menu) {
  Refs refs;
  BuildMenuButtons(scene, menu, refs);
  BuildWardrobe(scene, canvas, refs);
  BuildLoadingScreen(scene, canvas, refs);
  // Over the panels and the templates: nothing of the old scene shows through a load.
  refs.loadingScreen->GetTransform().SetAsLastSibling();
  return refs;
}

void WardrobeUi::Wire(platform::Scene& scene, const Refs& refs, platform::Transform& managers,
                      const Ref<SceneObject>& menu, const Ref<OutfitChanger>& preview, CoinManager& wallet) {
  auto& wardrobe = refs.panel->AddComponent<CharacterSelection>();
  wardrobe.itemList_Outfits = refs.outfitsList;
  wardrobe.itemList_Props = refs.propsList;
  wardrobe.itemPrefab = refs.itemTemplate;
  wardrobe.item_Outfits = RegisterOutfitIcons();
  if (preview) wardrobe.item_Props = RegisterPropIcons(*preview);
  wardrobe.player = preview;
  wardrobe.buyButton = refs.buyButton;
  wardrobe.selectButton = refs.selectButton;
  wardrobe.coinsText = refs.coins;
  wardrobe.outfitButton = refs.outfitTab;
  wardrobe.outfitText = refs.outfitTabText;
  wardrobe.propButton = refs.propTab;
  wardrobe.propText = refs.propTabText;

  auto& loader = scene.CreateObject("LevelManager", &managers).AddComponent<Helpers::LevelManager>();
  loader.loadingScreen = refs.loadingScreen;
  loader.loadingBar = refs.loadingBar;
  loader.sceneActivationButton = refs.sceneActivation;

  auto& video = refs.videoCoinsButton->Object().AddComponent<AdViewer>();
  video.adType = AdKind::Rewarded;
  video.rewardType = AdManager::RewardType::WatchVideoEarnCoins;

  // The bindings. Handles, not pointers: a listener may outlive what it calls.
  const Ref<CharacterSelection> shop(wardrobe);
  const Ref<SceneObject> panel = refs.panel;
  wallet.OnCoinsUpdated.AddListener([shop] {
    if (shop) shop->UpdateWalletCoins();
  });
  // The menu and the wardrobe hand over: the one shown closes backwards, then the other opens.
  const Ref<Helpers::AnimPlayer> menuTransition = PanelTransition(*menu);
  const Ref<Helpers::AnimPlayer> wardrobeTransition = PanelTransition(*refs.panel);
  refs.wardrobeButton->onClick.AddListener([menuTransition, panel] {
    if (menuTransition) menuTransition->TogglePanel(panel);
  });
  Bind(refs.backButton, wardrobe, &CharacterSelection::OnBackButtonClicked);
  // Closing the panel is its own binding, after the wardrobe has settled what is worn.
  refs.backButton->onClick.AddListener([wardrobeTransition, menu] {
    if (wardrobeTransition) wardrobeTransition->TogglePanel(menu);
  });
  // Either tab flips to the other list, the one shown included.
  Bind(refs.outfitTab, wardrobe, &CharacterSelection::ToggleItemCategory);
  Bind(refs.propTab, wardrobe, &CharacterSelection::ToggleItemCategory);
  Bind(refs.buyButton, wardrobe, &CharacterSelection::BuyItem);
  Bind(refs.selectButton, wardrobe, &CharacterSelection::SelectItem);
  Bind(refs.videoCoinsButton, video, &AdViewer::ViewAd);
  Bind(refs.restartButton, loader, &Helpers::LevelManager::RestartLevel);
  Bind(refs.menuButton, loader, &Helpers::LevelManager::LoadMenuScene);
  Bind(refs.continueButton, loader, &Helpers::LevelManager::TapToContinue);

  for (const Ref<platform::Button>& b : {refs.wardrobeButton, refs.backButton, refs.outfitTab, refs.propTab,
                                         refs.selectButton, refs.continueButton})
    ClickSound(b, 3);
  ClickSound(refs.buyButton, 1);
  ClickSound(refs.videoCoinsButton, 2);
  // Leaving the match (a restart, the menu) knocks with the fifth click.
  ClickSound(refs.restartButton, 4);
  ClickSound(refs.menuButton, 4);
}

}  // namespace NALVEX::Gumbrawl
