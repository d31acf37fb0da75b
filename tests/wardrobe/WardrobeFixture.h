/*
 * Builds a small but complete wardrobe scene on a settings file in a temporary directory and gives
 * tests short ways to click it and read it. SetUp opens an empty engine, a test may then seed the
 * settings through Store, and Build creates the managers, the canvas, the tile template, the
 * preview and finally the panel that uses them. The view helpers follow pointers that Build fills,
 * so they work only after it. Calling OpenEngine again imitates a restart: the settings file
 * carries over, but the scene is gone and Build has to run again.
 */
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "audio/AudioFixture.h"
#include "combat/ParticleManager.h"
#include "combat/PlayerController.h"
#include "match/GameController.h"
#include "menus/AudioManager.h"
#include "menus/Notification.h"
#include "platform/render/Material.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/scene/Transform.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HorizontalLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "wardrobe/CharacterSelection.h"
#include "wardrobe/CoinManager.h"
#include "wardrobe/Item.h"
#include "wardrobe/OutfitChanger.h"
#include "wardrobe/OutfitManager.h"
#include "wardrobe/ShaderParams.h"

namespace wardrobe_test {

using NALVEX::Gumbrawl::CharacterSelection;
using NALVEX::Gumbrawl::CoinManager;
using NALVEX::Gumbrawl::Item;
using NALVEX::Gumbrawl::ItemCategory;
using NALVEX::Gumbrawl::OutfitChanger;
using platform::SceneObject;

/// The game scene's menu in miniature, on a real settings file: the wallet (its label and the
/// wardrobe's follow it through OnCoinsUpdated), the outfit catalogue, the sound manager with
/// its unlock sound, the particle manager with a confetti template, a match controller whose
/// player stands tilted at (3, 0, 4), the toast canvas, and the wardrobe panel: two scroll
/// lists (300 wide, over tiles 80 wide) with their tabs, buy/select/back buttons, a coin label
/// and a preview fighter with a two-slot body and one prop per prop icon. The tile template is
/// an active object under an inactive holder; its price label sits at Tag/Backing/Price.
class WardrobeFixture : public AudioFixture {
 protected:
  static constexpr int kOutfits = 14;
  static constexpr int kProps = 11;
  static constexpr glm::vec3 kPlayerPosition{3.f, 0.f, 4.f};

  void SetUp() override {
    AudioFixture::SetUp();
    // The process id and test name keep tests that run in parallel from sharing one settings file.
    dir = std::filesystem::temp_directory_path() /
          ("gumbrawl-wardrobe-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an aborted run with the same name may have left, so a test starts with nothing
    // stored. A directory that does not exist is no error.
    std::filesystem::remove_all(dir);
    NALVEX::Gumbrawl::RegisterNotificationResource();
    OpenEngine();
  }
  void TearDown() override {
    // The directory goes last, so whatever the base teardown still does finds it in place.
    AudioFixture::TearDown();
    std::filesystem::remove_all(dir);
  }

  /// A fresh engine on the settings file (what a new run of the game reads).
  void OpenEngine() {
    // The old engine is destroyed before the new one opens the same directory. Assigning directly
    // would construct the new one first and have both open at once. Pointers into the old scene
    // dangle from here on.
    engine.reset();
    engine = std::make_unique<platform::Engine>(platform::Engine::Def{.settings = platform::Settings::Open(dir)});
    scene = &engine->LoadScene("Test", [](platform::Scene&) {});
  }
  /// What a fresh process would read from the file.
  std::unique_ptr<platform::Settings> OnDisk() const { return platform::Settings::Open(dir); }
  // The running engine's settings, as opposed to OnDisk, which opens the directory afresh and so
  // shows what was really written.
  platform::Settings& Store() { return engine->GetSettings(); }

  /// Builds the scene (the wardrobe activated last, as a panel is opened) and runs its first
  /// frame unless told not to.
  CharacterSelection& Build(int outfitIcons = kOutfits, int propIcons = kProps, bool runFirstFrame = true) {
    // Managers, template and preview come before the panel, because the panel uses them once it is
    // activated.
    BuildManagers();
    canvas = &scene->CreateObject("Canvas");
    auto& c = canvas->AddComponent<platform::Canvas>();
    // Screen and reference resolution are equal, so the canvas scale is 1 and the sizes below can
    // be read as pixels.
    c.screenSize = {800.f, 600.f};
    c.referenceResolution = {800.f, 600.f};
    BuildTemplate();
    BuildPreview(propIcons);

    SceneObject& root = scene->CreateObject("CharacterSelection", &canvas->GetTransform());
    // Kept inactive while the fields are filled, so the component does not start with null lists,
    // buttons or labels.
    root.SetActive(false);
    auto& w = root.AddComponent<CharacterSelection>();
    w.itemList_Outfits = &List("OutfitList");
    w.itemList_Props = &List("PropList");
    w.itemPrefab = tileTemplate;
    // The icon counts are independent of the catalogue size, so a test can build a panel with
    // fewer or more outfit icons than there are outfits.
    for (int i = 0; i < outfitIcons; ++i) w.item_Outfits.push_back("outfit-icon-" + std::to_string(i));
    for (int i = 0; i < propIcons; ++i) w.item_Props.push_back("prop-icon-" + std::to_string(i));
    w.player = preview;
    w.buyButton = &Button("Buy");
    w.selectButton = &Button("Select");
    back = &Button("Back");
    // The listeners refer to the component itself, which lives on in the scene after Build
    // returns, and not to a local of this function.
    back->onClick.AddListener([&w] { w.OnBackButtonClicked(); });
    w.buyButton->onClick.AddListener([&w] { w.BuyItem(); });
    w.selectButton->onClick.AddListener([&w] { w.SelectItem(); });
    // A text no coin count could produce, so a label that was never updated is easy to spot.
    w.coinsText = &Label("Coins", "not set");
    w.outfitButton = &Button("OutfitTab");
    w.outfitText = &Label("OutfitTabText", "Outfits");
    w.propButton = &Button("PropTab");
    w.propText = &Label("PropTabText", "Props");
    // Both tabs call the same toggle, so neither click says which category it wants.
    w.outfitButton->onClick.AddListener([&w] { w.ToggleItemCategory(); });
    w.propButton->onClick.AddListener([&w] { w.ToggleItemCategory(); });
    wallet->OnCoinsUpdated.AddListener([&w] { w.UpdateWalletCoins(); });
    root.SetActive(true);
    wardrobe = &w;
    // Passing false lets a test look or act between activation and the first frame.
    if (runFirstFrame) Frames(1);
    return w;
  }

  // Views of the built scene ------------------------------------------------------------

  platform::Transform& Content(ItemCategory category) const {
    const auto& list = category == ItemCategory::Outfit ? wardrobe->itemList_Outfits : wardrobe->itemList_Props;
    return list->content->GetTransform();
  }
  Item& Tile(ItemCategory category, int index) const {
    // Tiles are found by child order, so this holds only while the content has one tile per index
    // and no other children. The tile must already exist, as the component is dereferenced
    // unchecked.
    return *Content(category).Child(static_cast<std::size_t>(index)).Object().GetComponent<Item>();
  }
  /// The price tag of a tile is shown.
  static bool PriceShown(const Item& tile) {
    // Two steps up from Price lead past Backing to Tag, the object whose own flag is read. A
    // change to the nesting in BuildTemplate has to be matched here.
    return tile.priceText->GetTransform().Parent()->Parent()->Object().ActiveSelf();
  }
  /// Clicks a tile the way a tap would.
  void ClickTile(ItemCategory category, int index) { ASSERT_TRUE(Tile(category, index).Btn()->Click()); }
  bool BuyShown() const { return wardrobe->buyButton->Object().ActiveSelf(); }
  bool SelectShown() const { return wardrobe->selectButton->Object().ActiveSelf(); }
  // The panel's own label, not the wallet's, so it shows whether OnCoinsUpdated reached the
  // wardrobe.
  std::string WalletLabel() const { return wardrobe->coinsText->GetText(); }

  /// The toasts under "Canvas", oldest first.
  std::vector<std::string> Toasts() const {
    std::vector<std::string> out;
    // Looks at direct children of the canvas and passes over those without a Notification, such as
    // the buttons and labels.
    for (platform::Transform* child : canvas->GetTransform().Children())
      if (auto* toast = child->Object().GetComponent<NALVEX::Gumbrawl::Notification>())
        out.push_back(toast->notificationText->GetText());
    return out;
  }
  /// Root copies of the confetti template.
  std::vector<SceneObject*> Confetti() const {
    std::vector<SceneObject*> out;
    // The template hangs under the Templates holder and is no root, so it is not counted. Copies
    // are recognised by keeping the template's exact name.
    for (platform::Transform* root : scene->Roots())
      if (root->Object().Name() == "Confetti") out.push_back(&root->Object());
    return out;
  }
  // The preview's materials are built without a texture, so a texture name here shows that the
  // slot was dressed.
  std::string BodyTexture(std::size_t slot) const {
    const platform::Material* m = preview->bodyMesh->DrawnMaterial(slot);
    const auto t = m ? m->GetTexture(NALVEX::Gumbrawl::ShaderParams::Texture) : nullptr;
    return t ? t->Name() : "none";
  }
  /// Indices of the preview's props that are switched on.
  std::vector<int> PropsShown() const {
    // Gives positions instead of flags: with props 2 and 5 on, the result is {2, 5}.
    std::vector<int> out;
    for (std::size_t i = 0; i < preview->props.size(); ++i)
      if (preview->props[i]->ActiveSelf()) out.push_back(static_cast<int>(i));
    return out;
  }

  // The pointers below refer to objects owned by the scene. They are null until Build runs and
  // must not be used after the engine is replaced.
  std::filesystem::path dir;
  SceneObject* canvas = nullptr;
  SceneObject* tileTemplate = nullptr;
  CharacterSelection* wardrobe = nullptr;
  CoinManager* wallet = nullptr;
  OutfitChanger* preview = nullptr;
  NALVEX::Gumbrawl::PlayerController* fighter = nullptr;
  platform::AudioSource* unlockSound = nullptr;
  platform::Button* back = nullptr;

 private:
  static platform::UiRect& Rect(SceneObject& o, glm::vec2 size) {
    auto& r = o.AddComponent<platform::UiRect>();
    r.SetSizeDelta(size);
    return r;
  }
  platform::Button& Button(std::string name) {
    SceneObject& o = scene->CreateObject(std::move(name), &canvas->GetTransform());
    Rect(o, {100.f, 40.f});
    o.AddComponent<platform::Image>();
    return o.AddComponent<platform::Button>();
  }
  platform::Text& Label(std::string name, std::string text) {
    SceneObject& o = scene->CreateObject(std::move(name), &canvas->GetTransform());
    Rect(o, {100.f, 40.f});
    return o.AddComponent<platform::Text>(std::move(text));
  }
  platform::ScrollView& List(std::string name) {
    SceneObject& o = scene->CreateObject(std::move(name), &canvas->GetTransform());
    Rect(o, {300.f, 100.f});
    o.AddComponent<platform::Image>();
    auto& view = o.AddComponent<platform::ScrollView>();
    view.vertical = false;
    SceneObject& content = scene->CreateObject("Content", &o.GetTransform());
    auto& r = Rect(content, {0.f, 100.f});
    // Anchors and pivot sit in the same corner with x at 0, so a growing row extends to the right
    // and its left edge stays put.
    r.SetAnchors({0.f, 1.f}, {0.f, 1.f});
    r.SetPivot({0.f, 1.f});
    auto& row = content.AddComponent<platform::HorizontalLayout>();
    row.spacing = 10.f;
    // The content starts 0 wide and takes its width from the tiles: 14 tiles of 80 with 13 gaps of
    // 10 make 1250, and 11 tiles make 980. Both exceed the 300 of the view, so both lists can
    // scroll.
    row.fitWidthToChildren = true;
    view.content = &r;
    return view;
  }

  void BuildManagers() {
    SceneObject& coins = scene->CreateObject("CoinManager");
    wallet = &coins.AddComponent<CoinManager>();
    wallet->walletCoinsText = &scene->CreateObject("WalletCoins").AddComponent<platform::Text>();

    auto& catalogue = scene->CreateObject("OutfitManager").AddComponent<NALVEX::Gumbrawl::OutfitManager>();
    for (int i = 0; i < kOutfits; ++i) {
      NALVEX::Gumbrawl::Outfit o;
      o.name = "outfit" + std::to_string(i);
      // One texture per outfit, named like the outfit itself, so BodyTexture returns plain
      // "outfit5" for outfit 5.
      o.outfits.push_back(platform::Texture::Solid(o.name, 1, 1, {}));
      catalogue.allOutfits.push_back(std::move(o));
    }

    SceneObject& sound = scene->CreateObject("AudioManager");
    // Inactive until itemUnlock is assigned, so the manager does not start without its sound. The
    // particle manager and match controller below are handled the same way.
    sound.SetActive(false);
    auto& audio = sound.AddComponent<NALVEX::Gumbrawl::AudioManager>();
    unlockSound = &scene->CreateObject("ItemUnlock", &sound.GetTransform()).AddComponent<platform::AudioSource>();
    unlockSound->clip = Clip(1.0, "unlock");
    audio.itemUnlock = unlockSound;
    sound.SetActive(true);

    SceneObject& holder = scene->CreateObject("Templates");
    // The inactive holder keeps the template dormant while its own flag stays on, so a copy placed
    // at the root is active straight away.
    holder.SetActive(false);
    SceneObject& confetti = scene->CreateObject("Confetti", &holder.GetTransform());
    SceneObject& particles = scene->CreateObject("ParticleManager");
    particles.SetActive(false);
    particles.AddComponent<NALVEX::Gumbrawl::ParticleManager>().confettiBlastRainbowPrefab = confetti;
    particles.SetActive(true);

    // The match controller of a one-wave roster; its player stands tilted a quarter turn
    // about z, so "up" is -x and the unlock effect shows it is the fighter's own up.
    // The controller's opening places the player on its wave's spawn point.
    SceneObject& playerObject = scene->CreateObject("Player");
    fighter = &playerObject.AddComponent<NALVEX::Gumbrawl::PlayerController>();
    SceneObject& spawn = scene->CreateObject("PlayerSpawn");
    spawn.GetTransform().SetPosition(kPlayerPosition);
    spawn.GetTransform().SetRotation(glm::angleAxis(glm::radians(90.f), glm::vec3(0, 0, 1)));
    // The player already stands where the spawn point will put it, so its position and tilt are
    // the same before and after the match opens.
    playerObject.GetTransform().SetPosition(kPlayerPosition);
    playerObject.GetTransform().SetRotation(spawn.GetTransform().Rotation());
    SceneObject& match = scene->CreateObject("GameController");
    match.SetActive(false);
    auto& gc = match.AddComponent<NALVEX::Gumbrawl::GameController>();
    Level level;
    level.levelName = "Level";
    Wave wave;
    // push_back copies, so the wave is finished before it enters the level and the level before it
    // enters gc.levels. The spawn pointer stays valid because the scene owns that object.
    wave.playerSpawnPoint = &spawn;
    level.waves.push_back(wave);
    gc.levels.push_back(level);
    gc.player = fighter;
    match.SetActive(true);
  }

  void BuildTemplate() {
    SceneObject& holder = scene->CreateObject("TileTemplates", &canvas->GetTransform());
    // Only the holder is switched off. The tile keeps its own active flag, so copies under the
    // list content show without being activated.
    holder.SetActive(false);
    SceneObject& tile = scene->CreateObject("Tile", &holder.GetTransform());
    Rect(tile, {80.f, 80.f});
    auto& item = tile.AddComponent<Item>();
    // The frame image sits on the tile and the icon on a child, so the two can be changed
    // independently.
    item.image = &tile.AddComponent<platform::Image>("tile-frame");
    tile.AddComponent<platform::Button>();
    SceneObject& icon = scene->CreateObject("Icon", &tile.GetTransform());
    Rect(icon, {60.f, 60.f});
    item.itemIcon = &icon.AddComponent<platform::Image>();
    SceneObject& tag = scene->CreateObject("Tag", &tile.GetTransform());
    Rect(tag, {60.f, 20.f});
    SceneObject& backing = scene->CreateObject("Backing", &tag.GetTransform());
    Rect(backing, {60.f, 20.f});
    SceneObject& price = scene->CreateObject("Price", &backing.GetTransform());
    Rect(price, {60.f, 20.f});
    item.priceText = &price.AddComponent<platform::Text>("price not set");
    tileTemplate = &tile;
  }

  void BuildPreview(int props) {
    SceneObject& root = scene->CreateObject("Preview");
    // Activated at the end, once isPlayer, the body and the props are set, because isPlayer
    // decides whether the stored outfit and prop are used.
    root.SetActive(false);
    auto& body = scene->CreateObject("Body", &root.GetTransform()).AddComponent<platform::SkinnedMeshRenderer>();
    std::vector<std::shared_ptr<const platform::Material>> materials;
    // Two separate materials that merely share a name, so texturing one slot cannot show up in the
    // other.
    for (int slot = 0; slot < 2; ++slot) materials.push_back(std::make_shared<platform::Material>("body"));
    body.SetSharedMaterials(materials);
    auto& changer = root.AddComponent<OutfitChanger>();
    changer.isPlayer = true;
    changer.bodyMesh = body;
    for (int i = 0; i < props; ++i) {
      SceneObject& prop = scene->CreateObject("Prop" + std::to_string(i), &root.GetTransform());
      // Props start switched off, so an index in PropsShown means something turned that prop on
      // after the build.
      prop.SetActive(false);
      changer.props.push_back(prop);
    }
    root.SetActive(true);
    preview = &changer;
  }
};

}  // namespace wardrobe_test
