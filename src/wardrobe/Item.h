#pragma once
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "wardrobe/ItemCategory.h"

namespace NALVEX::Gumbrawl {

/// One wardrobe tile: the item's icon, its price tag and the button that previews it. Tiles
/// are copies of the wardrobe's tile template, made once on the wardrobe's first frame.
class Item : public platform::Component {
 public:
  /// The price tags' texts.
  static constexpr const char* kOutfitPriceText = "2500";
  static constexpr const char* kPropPriceText = "2000";

  /// The item's index in its list (0 for the first tile).
  int itemIndex = 0;
  /// Which list the tile belongs to.
  ItemCategory itemCategory = ItemCategory::Outfit;
  /// The tile's own image. Template value; nothing here touches it.
  platform::Ref<platform::Image> image;
  /// Shows the item's icon. Template value.
  platform::Ref<platform::Image> itemIcon;
  /// The price label; its grandparent is the price tag. Template value.
  platform::Ref<platform::Text> priceText;

  Item() = default;
  /// A copy takes the template's values but not the click listener the template added, so a
  /// copy of a live tile does not preview the template's item.
  Item(const Item& other);

  /// Takes the index of the last child of its parent (the tile has just been attached there)
  /// and makes a click preview the item through CharacterSelection::instance.
  void CountIndexAndAddClickEvent();
  /// True hides the price tag for good (the item is owned); false does nothing.
  void IsNone(bool isIt);
  /// Writes the price of `itemCategory` ("2500" an outfit, "2000" a prop) into `priceText`.
  void SetPriceText();
  /// Shows the sprite named `sprite` in `itemIcon` (a write-only property).
  void SetIcon(const std::string& sprite);

  /// The tile's own button; empty until the tile is created or set up.
  const platform::Ref<platform::Button>& Btn() const { return btn; }

 protected:
  void OnCreate() override;

 private:
  void FindButton();

  platform::Ref<platform::Button> btn;
  /// The click listener this tile added; 0 for none.
  platform::ListenerId clickListener = 0;
  /// Listeners a copy inherited from the tile it was copied from; removed at creation.
  std::vector<platform::ListenerId> copiedListeners;
};

}  // namespace NALVEX::Gumbrawl
