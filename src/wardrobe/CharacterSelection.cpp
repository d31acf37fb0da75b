#include "wardrobe/CharacterSelection.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string_view>

#include "combat/PlayerController.h"
#include "combat/ParticleManager.h"
#include "match/GameController.h"
#include "match/PlayerPrefsKey.h"
#include "menus/AudioManager.h"
#include "menus/Helper.h"
#include "platform/core/KillPoint.h"
#include "platform/core/Log.h"
#include "platform/dump/StateDump.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"
#include "wardrobe/CoinManager.h"
#include "wardrobe/Item.h"

namespace NALVEX::Gumbrawl {

namespace {

constexpr int kOwned = 1;
constexpr int kNotOwned = 0;
// The operation code CoinManager::UpdateCoins takes for a subtraction; the price goes in as a
// positive number.
constexpr int kSubtract = -1;
// Stands in for a chosen index that was never stored. It names item 0, which ReadFlagList keeps
// owned, so the fallback is an item the player has.
constexpr int kAbsentIndex = 0;
constexpr float kUnlockEffectHeight = 2.f;

platform::Settings& Store() { return platform::Engine::Current().GetSettings(); }

// Out of range reads as not owned, so no index from a scene or the store reads past a list.
int Flag(const std::vector<int>& list, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return kNotOwned;
  return list[static_cast<std::size_t>(index)];
}

void SetShown(const platform::Ref<platform::Button>& button, bool shown) {
  if (button) button->Object().SetActive(shown);
}

// A missing button counts as hidden, so the state dump can ask without checking first.
bool Shown(const platform::Ref<platform::Button>& button) { return button && button->Object().ActiveSelf(); }

// Every piece of the split is one entry, an empty piece included. A piece that is not a whole
// decimal integer is one entry that is not owned; the others keep the value they had, so a
// save writes back what it read. The stored text may be huge: it is read in place, the list
// is sized once, and log lines show only its start.
std::vector<int> ReadFlagList(const char* key, const char* defaultText, std::size_t tiles) {
  const std::string* stored = Store().FindString(key);
  const std::string fallback = stored ? std::string() : Store().GetString(key, defaultText);
  const std::string_view text = stored ? std::string_view(*stored) : std::string_view(fallback);
  std::vector<int> flags;
  flags.reserve(std::max<std::size_t>(tiles, static_cast<std::size_t>(std::count(text.begin(), text.end(), '|')) + 1));
  std::size_t bad = 0;
  std::size_t begin = 0;
  while (true) {
    const std::size_t end = std::min(text.find('|', begin), text.size());
    const std::string_view piece = text.substr(begin, end - begin);
    int value = kNotOwned;
    const auto [rest, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    if (piece.empty() || error != std::errc() || rest != piece.data() + piece.size()) {
      value = kNotOwned;
      ++bad;
    }
    flags.push_back(value);
    if (end == text.size()) break;
    begin = end + 1;
  }
  const std::string quoted = std::string(key) + " " + platform::Log::Excerpt(text);
  if (bad > 0)
    platform::Log::Write("CharacterSelection: stored " + quoted + " has " + std::to_string(bad) +
                         " entries that are not integers; they read as not owned");
  if (flags.size() < tiles) {
    platform::Log::Write("CharacterSelection: stored " + quoted + " has " + std::to_string(flags.size()) +
                         " entries for " + std::to_string(tiles) + " tiles; the missing ones read as not owned");
    flags.resize(tiles, kNotOwned);
  }
  if (flags[0] != kOwned) {
    platform::Log::Write("CharacterSelection: stored " + quoted + " does not own item 0; item 0 is always owned");
    flags[0] = kOwned;
  }
  return flags;
}

std::string WriteFlagList(const std::vector<int>& flags) {
  // Sized in a first pass: a long list would otherwise briefly cost twice its text.
  char digits[16];
  std::size_t length = flags.empty() ? 0 : flags.size() - 1;
  for (const int flag : flags) length += static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, flag).ptr - digits);
  std::string text;
  text.reserve(length);
  for (std::size_t i = 0; i < flags.size(); ++i) {
    if (i > 0) text += '|';
    text.append(digits, std::to_chars(digits, digits + sizeof digits, flags[i]).ptr);
  }
  return text;
}

// Pads to two digits and grows beyond that: 3 gives "Item_03", 120 gives "Item_120". The buffer
// holds the longest int with room to spare.
std::string TileName(int number) {
  char name[32];
  std::snprintf(name, sizeof name, "Item_%02d", number);
  return name;
}

void Tint(const platform::Ref<platform::Button>& button, const platform::Color32& colour) {
  if (!button) return;
  // The button's own tint multiplies on top; the colour is the image's.
  if (auto* image = button->Object().GetComponent<platform::Image>()) image->color = colour.ToFloat();
}

void Paint(const platform::Ref<platform::Text>& caption, const platform::Color32& colour) {
  if (caption) caption->color = colour.ToFloat();
}

void ScrollToStart(const platform::Ref<platform::ScrollView>& list) {
  if (list) list->SetHorizontalNormalizedPosition(0.f);
}

void SetListShown(const platform::Ref<platform::ScrollView>& list, bool shown) {
  if (list) list->Object().SetActive(shown);
}

const char* CategoryName(ItemCategory category) {
  switch (category) {
    case ItemCategory::Outfit: return "Outfit";
    case ItemCategory::Props: return "Props";
  }
  // Reached by a value outside the cases above, so callers can join the result into a log line
  // without a null check.
  return "none";
}

constexpr std::size_t kDumpedFlags = 1024;

std::vector<int> DumpedFlags(const std::vector<int>& flags) {
  return std::vector<int>(flags.begin(), flags.begin() + static_cast<std::ptrdiff_t>(std::min(flags.size(), kDumpedFlags)));
}

platform::StateDump::Json DumpSection(platform::Engine&) {
  using Json = platform::StateDump::Json;
  const CharacterSelection* wardrobe = CharacterSelection::instance.Get();
  if (!wardrobe) return nullptr;
  const OutfitChanger* preview = wardrobe->player.Get();
  Json out = {{"tab", CategoryName(wardrobe->CurrentItemCategory())},
              {"outfits", DumpedFlags(wardrobe->AllOutfits())},
              {"props", DumpedFlags(wardrobe->AllProps())},
          {"buyShown", Shown(wardrobe->buyButton)},
          {"selectShown", Shown(wardrobe->selectButton)},
          {"previewOutfit", preview ? Json(preview->outfitIndex) : Json(nullptr)},
          {"previewProp", preview ? Json(preview->propIndex) : Json(nullptr)}};
  // A list a stored text made huge is dumped by its start and its length.
  if (wardrobe->AllOutfits().size() > kDumpedFlags) out["outfitsLength"] = wardrobe->AllOutfits().size();
  if (wardrobe->AllProps().size() > kDumpedFlags) out["propsLength"] = wardrobe->AllProps().size();
  return out;
}

// Tiles of one list: copies of the template attached last under the list's content.
void BuildTiles(platform::Scene& scene, const platform::SceneObject& prefab, Item& templateItem,
                ItemCategory category, const platform::Ref<platform::ScrollView>& list,
                const std::vector<std::string>& icons, const std::vector<int>& owned) {
  // Copies take the template's current values.
  templateItem.itemCategory = category;
  platform::UiRect* content = list ? list->content.Get() : nullptr;
  if (!content) {
    platform::Log::Write(std::string("CharacterSelection: the ") + CategoryName(category) +
                         " list has no content to hold its tiles");
    return;
  }
  for (std::size_t i = 0; i < icons.size(); ++i) {
    const int index = static_cast<int>(i);
    // Local layout values stay; the list's layout places the tile.
    platform::SceneObject& copy = scene.Instantiate(prefab, &content->GetTransform());
    copy.SetName(TileName(index + 1));
    // InitItems stops unless the template has an Item, so its copy has one too.
    Item* item = copy.GetComponent<Item>();
    item->SetIcon(icons[i]);
    // Takes the index from the parent's child count, so it must run while this copy is the last
    // child: the third tile sees 3 children and becomes index 2. Anything else placed in the
    // content beforehand would shift the indices away from the icons and flags.
    item->CountIndexAndAddClickEvent();
    item->SetPriceText();
    // IsNone(false) does nothing, so tiles that are not owned simply keep the template's price
    // tag.
    if (index == 0 || Flag(owned, index) == kOwned) item->IsNone(true);
  }
}

}  // namespace

// The strings are the names that scene bindings look up, so renaming a method must leave its
// string as it is, or change the scene with it.
CharacterSelection::CharacterSelection() {
  RegisterCall("BuyItem", &CharacterSelection::BuyItem);
  RegisterCall("SelectItem", &CharacterSelection::SelectItem);
  RegisterCall("OnBackButtonClicked", &CharacterSelection::OnBackButtonClicked);
  RegisterCall("ToggleItemCategory", &CharacterSelection::ToggleItemCategory);
  RegisterCall("UpdateWalletCoins", &CharacterSelection::UpdateWalletCoins);
  RegisterCall("ApplyOutfit", &CharacterSelection::ApplyOutfit);
  RegisterCall("ApplyProp", &CharacterSelection::ApplyProp);
}

void CharacterSelection::OnCreate() {
  instance = this;
  platform::StateDump::AddSection(kDumpSection, DumpSection);
}

void CharacterSelection::OnStart() {
  LoadItemsData();
  InitItems();
  InitItemPanels();
}

void CharacterSelection::OnDestroy() {
  // Another wardrobe may have taken over the instance (and the section reads the instance).
  if (instance.Get() == this || !instance) platform::StateDump::RemoveSection(kDumpSection);
}

// Stored lists ----------------------------------------------------------------------------

void CharacterSelection::LoadItemsData() {
  // The icon lists give the tile counts, so they must be filled before the first frame for the
  // flags to be padded to match.
  allOutfits = ReadFlagList(PlayerPrefsKey::UnlockedOutfits, kDefaultUnlockedOutfits, item_Outfits.size());
  allProps = ReadFlagList(PlayerPrefsKey::UnlockedProps, kDefaultUnlockedProps, item_Props.size());
  itemsLoaded = true;
}

// Kept apart from the flush so that BuyItem can put the lists and the spent coins into the same
// one.
void CharacterSelection::WriteItemsData() {
  platform::Settings& store = Store();
  store.SetString(PlayerPrefsKey::UnlockedOutfits, WriteFlagList(allOutfits));
  store.SetString(PlayerPrefsKey::UnlockedProps, WriteFlagList(allProps));
}

void CharacterSelection::SaveItemsData() {
  // Before the first frame nothing was read: writing empty lists would lose every item.
  if (!itemsLoaded) {
    platform::Log::Write("CharacterSelection: SaveItemsData before the lists were loaded; nothing written");
    return;
  }
  WriteItemsData();
  Store().Save();
}

// Tiles and tabs ----------------------------------------------------------------------------

void CharacterSelection::InitItems() {
  Item* templateItem = itemPrefab ? itemPrefab->GetComponent<Item>() : nullptr;
  if (!templateItem) {
    platform::Log::Write("CharacterSelection: itemPrefab is not set or has no Item; no tiles");
    return;
  }
  BuildTiles(GetScene(), *itemPrefab, *templateItem, ItemCategory::Outfit, itemList_Outfits, item_Outfits,
             allOutfits);
  BuildTiles(GetScene(), *itemPrefab, *templateItem, ItemCategory::Props, itemList_Props, item_Props, allProps);
}

void CharacterSelection::InitItemPanels() { ShowTab(ItemCategory::Outfit); }

void CharacterSelection::ToggleItemCategory() {
  ShowTab(currentItemCategory == ItemCategory::Props ? ItemCategory::Outfit : ItemCategory::Props);
}

// currentItemCategory is more than display state: it decides which list BuyItem sells from and
// which stored choice IsPurchaseAvailable compares, so it changes together with the visible list.
void CharacterSelection::ShowTab(ItemCategory category) {
  const bool outfits = category == ItemCategory::Outfit;
  currentItemCategory = category;
  SetListShown(itemList_Outfits, outfits);
  SetListShown(itemList_Props, !outfits);
  ScrollToStart(outfits ? itemList_Outfits : itemList_Props);
  Tint(outfitButton, outfits ? selectedButtonColor : unselectedButtonColor);
  Paint(outfitText, outfits ? selectedTextColor : unselectedTextColor);
  Tint(propButton, outfits ? unselectedButtonColor : selectedButtonColor);
  Paint(propText, outfits ? unselectedTextColor : selectedTextColor);
}

// Preview, buying and choosing --------------------------------------------------------------

void CharacterSelection::ChangeItem(ItemCategory itemCategory, int itemIndex) {
  if (!player) {
    platform::Log::Write("CharacterSelection: no preview fighter (player) to show the item on");
    return;
  }
  const std::vector<int>* list = nullptr;
  switch (itemCategory) {
    case ItemCategory::Props:
      player->ChangeProp(itemIndex);
      list = &allProps;
      break;
    case ItemCategory::Outfit:
      player->ChangeOutfit(itemIndex);
      list = &allOutfits;
      break;
  }
  // A category outside the two cases leaves the preview and the buttons as they were.
  if (!list) return;
  // An index with no entry reads as not owned and shows the buy button; BuyItem then turns it down
  // in its own range check.
  IsPurchaseAvailable(Flag(*list, itemIndex) == kNotOwned);
}

void CharacterSelection::IsPurchaseAvailable(bool isIt) {
  SetShown(buyButton, isIt);
  SetShown(selectButton, !isIt);
  // With buy shown there is no choice to compare, and without a preview there is no worn item, so
  // the buttons stay as just set.
  if (isIt || !player) return;
  bool chosen = false;
  switch (currentItemCategory) {
    case ItemCategory::Outfit:
      // With 3 stored, wearing outfit 3 hides both buttons, while wearing an owned outfit 5 leaves
      // select shown. Before a first choice the stored index reads as 0, so item 0 counts as
      // already chosen.
      chosen = player->outfitIndex == Store().GetInt(PlayerPrefsKey::OutfitIndex, kAbsentIndex);
      break;
    case ItemCategory::Props:
      chosen = player->propIndex == Store().GetInt(PlayerPrefsKey::PropIndex, kAbsentIndex);
      break;
  }
  if (chosen) SetShown(selectButton, false);
}

void CharacterSelection::BuyItem() {
  CoinManager* wallet = CoinManager::instance.Get();
  if (!wallet || !player) {
    platform::Log::Write("CharacterSelection: BuyItem needs the wallet and the preview fighter");
    return;
  }
  const int balance = wallet->Coins();
  int price = 0;
  std::vector<int>* list = nullptr;
  int index = 0;
  platform::ScrollView* view = nullptr;
  switch (currentItemCategory) {
    case ItemCategory::Props:
      price = kPropPrice;
      list = &allProps;
      index = player->propIndex;
      view = itemList_Props.Get();
      break;
    case ItemCategory::Outfit:
      price = kOutfitPrice;
      list = &allOutfits;
      index = player->outfitIndex;
      view = itemList_Outfits.Get();
      break;
  }
  if (!list) return;
  // The buy button can outlive the tile it was shown for (a tab switch; leaving and coming
  // back): an item already owned is not sold again, and the buttons show what its tile would.
  if (index >= 0 && static_cast<std::size_t>(index) < list->size() &&
      (*list)[static_cast<std::size_t>(index)] == kOwned) {
    IsPurchaseAvailable(false);
    return;
  }
  if (balance < price) {
    Helper::Notification(kNotEnoughCoins);
    return;
  }
  if (index < 0 || static_cast<std::size_t>(index) >= list->size()) {
    platform::Log::Write("CharacterSelection: the previewed " + std::string(CategoryName(currentItemCategory)) +
                         " " + std::to_string(index) + " has no tile; nothing bought");
    return;
  }

  const platform::KillPoint::Scope killPoint("purchase");
  // Owned first, in memory and in the store, so the wallet's flush carries the lists with the
  // spent coins: a game killed at any point has either both or neither.
  (*list)[static_cast<std::size_t>(index)] = kOwned;
  WriteItemsData();
  wallet->UpdateCoins(kSubtract, price);
  Store().Save();  // a no-op after the wallet's own flush; keeps the pair together if it stops flushing

  SetShown(buyButton, false);
  SetShown(selectButton, true);

  platform::UiRect* content = view ? view->content.Get() : nullptr;
  if (content && static_cast<std::size_t>(index) < content->GetTransform().ChildCount())
    if (Item* tile = content->GetTransform().Child(static_cast<std::size_t>(index)).Object().GetComponent<Item>())
      tile->IsNone(true);

  const GameController* match = GameController::instance.Get();
  const PlayerController* fighter = match ? match->player.Get() : nullptr;
  if (ParticleManager* particles = ParticleManager::instance.Get(); particles && fighter) {
    const platform::Transform& t = fighter->GetTransform();
    particles->ItemUnlock(t.Position() + kUnlockEffectHeight * t.Up());
  } else {
    platform::Log::Write("CharacterSelection: no ParticleManager or match player for the unlock effect");
  }

  if (AudioManager* sound = AudioManager::instance.Get())
    sound->PlayItemUnlockSound();
  else
    platform::Log::Write("CharacterSelection: no AudioManager for the unlock sound");
}

void CharacterSelection::SelectItem() {
  const platform::KillPoint::Scope killPoint("selection");
  SetShown(selectButton, false);
  if (!player) {
    platform::Log::Write("CharacterSelection: no preview fighter (player) to choose from");
    return;
  }
  // Only owned items are chosen: an outfit previewed but not bought stays unchosen when a prop
  // is selected on the other tab (the stored one is kept, as leaving the wardrobe keeps it).
  platform::Settings& store = Store();
  if (Flag(allOutfits, player->outfitIndex) == kOwned) store.SetInt(PlayerPrefsKey::OutfitIndex, player->outfitIndex);
  if (Flag(allProps, player->propIndex) == kOwned) store.SetInt(PlayerPrefsKey::PropIndex, player->propIndex);
  store.Save();
}

void CharacterSelection::OnBackButtonClicked() {
  if (!player) {
    platform::Log::Write("CharacterSelection: no preview fighter (player) to leave with");
    return;
  }
  platform::Settings& store = Store();
  int o = player->outfitIndex;
  // With outfit 2 stored, leaving in an unowned 5 puts 2 back on and stores 2 again; leaving in an
  // owned 4 stores 4 without select being pressed. If the lists were never loaded, nothing reads
  // as owned and the stored choice stays.
  if (Flag(allOutfits, o) != kOwned) o = store.GetInt(PlayerPrefsKey::OutfitIndex, kAbsentIndex);
  player->ChangeOutfit(o);
  store.SetInt(PlayerPrefsKey::OutfitIndex, o);

  int p = player->propIndex;
  if (Flag(allProps, p) != kOwned) p = store.GetInt(PlayerPrefsKey::PropIndex, kAbsentIndex);
  player->ChangeProp(p);
  store.SetInt(PlayerPrefsKey::PropIndex, p);

  // Flushes the indices on their own, so they are kept even when SaveItemsData declines because
  // the lists were not loaded.
  store.Save();
  SaveItemsData();
}

// Reads the balance afresh on each call, so the label needs no amount passed in by the event.
void CharacterSelection::UpdateWalletCoins() {
  const CoinManager* wallet = CoinManager::instance.Get();
  if (!wallet || !coinsText) {
    platform::Log::Write("CharacterSelection: UpdateWalletCoins needs the wallet and coinsText");
    return;
  }
  coinsText->SetText(std::to_string(wallet->Coins()));
}

// Leaves the buttons and the store alone, but the item now worn is what BuyItem, SelectItem and
// OnBackButtonClicked will act on.
void CharacterSelection::ApplyOutfit(int outfitIndex) {
  if (player) player->ChangeOutfit(outfitIndex);
}

void CharacterSelection::ApplyProp(int propIndex) {
  if (player) player->ChangeProp(propIndex);
}

}  // namespace NALVEX::Gumbrawl
