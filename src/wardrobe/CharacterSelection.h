#pragma once
#include <string>
#include <vector>

#include "platform/core/Color32.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "wardrobe/ItemCategory.h"
#include "wardrobe/OutfitChanger.h"

namespace NALVEX::Gumbrawl {

/// The wardrobe screen: two tabs of tiles (outfits, props), a preview fighter that wears the
/// tiles clicked last, and the buy, select and back buttons. Ownership lives in two flag lists
/// ("UnlockedOutfits", "UnlockedProps"; 1 owned, 0 not) held in memory from the first frame;
/// the chosen items are "OutfitIndex" and "PropIndex".
///
/// A purchase flushes the lists together with the spent coins, so a game killed right after
/// never has the coins gone and the item not owned. A stored list that does not parse, or is
/// shorter than the tiles, is read entry by entry: a bad or missing entry is not owned, item 0
/// is always owned; entries past the tiles are kept and written back.
///
/// While it lives it adds the "wardrobe" section to the headless state dump.
class CharacterSelection : public platform::Component {
 public:
  /// The wardrobe of the running scene, set when it is created; empty once destroyed.
  static inline platform::Ref<CharacterSelection> instance;

  static constexpr int kOutfitPrice = 2500;
  static constexpr int kPropPrice = 2000;
  static constexpr const char* kDefaultUnlockedOutfits = "1|0|0|0|0|0|0|0|0|0|0|0|0|0";
  static constexpr const char* kDefaultUnlockedProps = "1|0|0|0|0|0|0|0|0|0|0";
  static constexpr const char* kNotEnoughCoins = "Not Enough Coins.";
  /// The name of the section in the headless state dump.
  static constexpr const char* kDumpSection = "wardrobe";

  // Scene values ------------------------------------------------------------------------

  /// The outfits list; its content holds the outfit tiles and nothing else.
  platform::Ref<platform::ScrollView> itemList_Outfits;
  /// The props list; its content holds the prop tiles and nothing else.
  platform::Ref<platform::ScrollView> itemList_Props;
  /// One tile, with an Item component (kept where copies come out active).
  platform::Ref<platform::SceneObject> itemPrefab;
  /// Outfit icons (sprite names), one per outfit, in the catalogue's order.
  std::vector<std::string> item_Outfits;
  /// Prop icons (sprite names), one per prop, in the order of the preview fighter's props.
  std::vector<std::string> item_Props;
  /// The preview fighter.
  platform::Ref<OutfitChanger> player;
  platform::Ref<platform::Button> buyButton;
  platform::Ref<platform::Button> selectButton;
  /// The wallet balance on this screen.
  platform::Ref<platform::Text> coinsText;
  platform::Ref<platform::Button> outfitButton;
  platform::Ref<platform::Text> outfitText;
  platform::Ref<platform::Button> propButton;
  platform::Ref<platform::Text> propText;

  static constexpr platform::Color32 selectedButtonColor{183, 232, 248, 255};
  static constexpr platform::Color32 unselectedButtonColor{75, 84, 96, 255};
  static constexpr platform::Color32 selectedTextColor{0, 0, 0, 255};
  static constexpr platform::Color32 unselectedTextColor{255, 255, 255, 255};

  /// Registers the scene-bound operations by name: BuyItem, SelectItem, OnBackButtonClicked,
  /// ToggleItemCategory, UpdateWalletCoins, ApplyOutfit, ApplyProp.
  CharacterSelection();

  /// A tile was clicked: the preview wears item `itemIndex` of `itemCategory`, and the buy or
  /// select button shows by ownership. Any other category does nothing.
  void ChangeItem(ItemCategory itemCategory, int itemIndex);
  /// Buys the previewed item of the tab shown, if the wallet holds its price; else the toast
  /// "Not Enough Coins.". Buying does not choose the item.
  void BuyItem();
  /// Stores the preview's outfit and prop as the chosen ones and flushes.
  void SelectItem();
  /// Leaving: a previewed item that is owned becomes the chosen one, one that is not is put
  /// back; then the chosen indices and both lists are stored and flushed.
  void OnBackButtonClicked();
  /// Switches to the other tab, scrolled to its start; the preview and buttons stay.
  void ToggleItemCategory();
  /// Writes the wallet balance into `coinsText` (bound to the wallet's OnCoinsUpdated).
  void UpdateWalletCoins();
  /// Put an outfit or a prop on the preview fighter and nothing else.
  void ApplyOutfit(int outfitIndex);
  void ApplyProp(int propIndex);

  /// Writes both lists ("|"-joined) to stored settings and flushes.
  void SaveItemsData();
  /// Reads both lists from stored settings (defaults on a first run), one entry per tile at
  /// least.
  void LoadItemsData();
  /// Builds the tiles from the template.
  void InitItems();
  /// Shows the outfits tab scrolled to its start, with the tab colours.
  void InitItemPanels();
  /// True (not owned): buy shown, select hidden. False: buy hidden, select shown unless the
  /// item of the tab shown is already the stored choice.
  void IsPurchaseAvailable(bool isIt);

  // Read-only views, for the state dump and tests ----------------------------------------

  ItemCategory CurrentItemCategory() const { return currentItemCategory; }
  const std::vector<int>& AllOutfits() const { return allOutfits; }
  const std::vector<int>& AllProps() const { return allProps; }

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  /// Writes both lists to the store without flushing.
  void WriteItemsData();
  void ShowTab(ItemCategory category);

  ItemCategory currentItemCategory = ItemCategory::Outfit;
  std::vector<int> allOutfits;
  std::vector<int> allProps;
  /// The lists were read; until then nothing writes them back.
  bool itemsLoaded = false;
};

}  // namespace NALVEX::Gumbrawl
