#include "wardrobe/Item.h"

#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "wardrobe/CharacterSelection.h"

namespace NALVEX::Gumbrawl {

Item::Item(const Item& other)
    : Component(other),
      itemIndex(other.itemIndex),
      itemCategory(other.itemCategory),
      image(other.image),
      itemIcon(other.itemIcon),
      priceText(other.priceText),
      btn(other.btn),
      copiedListeners(other.copiedListeners) {
  // The copied button carries the original's listeners, ids included; the ones the original
  // tile added would preview the original's item, so the copy drops them when created.
  if (other.clickListener != 0) copiedListeners.push_back(other.clickListener);
}

void Item::OnCreate() {
  FindButton();
  if (!btn) return;
  for (platform::ListenerId id : copiedListeners) btn->onClick.RemoveListener(id);
  copiedListeners.clear();
}

void Item::FindButton() {
  // A tile attached under a hidden list is created only when the list is first shown, after
  // it was set up; the button is found on the first of the two.
  if (!btn) btn = Object().GetComponent<platform::Button>();
}

void Item::CountIndexAndAddClickEvent() {
  const platform::Transform* parent = GetTransform().Parent();
  itemIndex = parent ? static_cast<int>(parent->ChildCount()) - 1 : 0;
  FindButton();
  if (!btn) {
    platform::Log::Write("Item '" + Object().Name() + "' has no Button; the tile cannot be clicked");
    return;
  }
  // A handle, not `this`: a copy of this tile remaps it to the copy (and then removes it).
  const platform::Ref<Item> self(this);
  clickListener = btn->onClick.AddListener([self] {
    if (!self) return;
    CharacterSelection* wardrobe = CharacterSelection::instance.Get();
    if (!wardrobe) {
      platform::Log::Write("Item: no CharacterSelection in the scene to preview item " +
                           std::to_string(self->itemIndex));
      return;
    }
    wardrobe->ChangeItem(self->itemCategory, self->itemIndex);
  });
}

void Item::IsNone(bool isIt) {
  if (!isIt) return;
  platform::Transform* label = priceText ? &priceText->GetTransform() : nullptr;
  platform::Transform* holder = label ? label->Parent() : nullptr;
  platform::Transform* tag = holder ? holder->Parent() : nullptr;
  if (!tag) {
    platform::Log::Write("Item '" + Object().Name() + "': the price tag (the grandparent of priceText) is missing");
    return;
  }
  tag->Object().SetActive(false);
}

void Item::SetPriceText() {
  const char* price = nullptr;
  switch (itemCategory) {
    case ItemCategory::Props: price = kPropPriceText; break;
    case ItemCategory::Outfit: price = kOutfitPriceText; break;
  }
  if (!price) return;
  if (!priceText) {
    platform::Log::Write("Item '" + Object().Name() + "' has no priceText");
    return;
  }
  priceText->SetText(price);
}

void Item::SetIcon(const std::string& sprite) {
  if (!itemIcon) {
    platform::Log::Write("Item '" + Object().Name() + "' has no itemIcon");
    return;
  }
  itemIcon->sprite = sprite;
}

}  // namespace NALVEX::Gumbrawl
