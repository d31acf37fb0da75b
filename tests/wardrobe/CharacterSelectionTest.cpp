/*
 * Drives the wardrobe screen through clicks on tiles, tabs and the buy, select and back buttons,
 * and checks what it shows, what the preview wears and what reaches the save file. A test fills
 * Store() first, then calls Build(), then clicks, since the wardrobe and the wallet start from the
 * stored values. Store() holds the running game's values, while OnDisk() shows what has been
 * flushed. Tables whose rows need a clean start call NewGame() for each row. One test buys in a
 * forked process that ends without a normal shutdown.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "WardrobeFixture.h"
#include "platform/dump/StateDump.h"
#include "platform/core/Log.h"

namespace {

using namespace wardrobe_test;

// Defaults for reading a key that may be absent. No index, coin count or list in these tests
// equals them, so a result of kNoInt means that nothing was stored, which a default of 0 could not
// tell from item 0.
constexpr int kNoInt = -987654;
const char* const kNoText = "<absent>";

// Runs `body` in a forked child; the child leaves by _exit, so no destructor flushes anything.
int RunInChild(const std::function<int()>& body) {
  // The child never returns into the test: whatever `body` returns becomes its exit code. Codes
  // must stay within 0..255, as the parent gets just the low eight bits.
  const pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  // A failed fork or wait, and below a child ended by a signal, give -1, which no exit code can
  // equal.
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Builds an ownership list with 1 at the owned positions, so Flags({0, 5}, 14) is 14 entries with
// ones at 0 and 5. The positions must be below `size`; they are not checked.
std::vector<int> Flags(std::initializer_list<int> owned, std::size_t size) {
  std::vector<int> out(size, 0);
  for (int i : owned) out[static_cast<std::size_t>(i)] = 1;
  return out;
}

// Adds restarts, tab switching and a common stored state to the fixture. OpenEngine() and Build()
// stay separate steps, so a test can write to the store in between.
class CharacterSelectionTest : public WardrobeFixture {
 protected:
  // Fresh file and engine: the next case of a table starts a new game.
  void NewGame() {
    // The old engine goes before its folder, so that nothing it may write while closing ends up in
    // the new game. Build() has to follow before the wardrobe is used again.
    engine.reset();
    std::filesystem::remove_all(dir);
    OpenEngine();
  }
  void ShowTab(ItemCategory category) {
    // The wardrobe offers a toggle rather than a setter, so asking for the tab already shown must
    // do nothing; an unconditional toggle would leave it.
    if (wardrobe->CurrentItemCategory() != category) wardrobe->ToggleItemCategory();
  }
  // Outfits 0, 2, 3 and props 0, 1 owned; outfit 2 and prop 1 chosen.
  void StoreOwnedAndChosen() {
    // The lists have 14 and 11 entries, the same lengths as the defaults, so loading them needs no
    // mending. Owned and chosen differ on purpose: outfits 0 and 3 and prop 0 are owned but not
    // chosen.
    Store().SetString("UnlockedOutfits", "1|0|1|1|0|0|0|0|0|0|0|0|0|0");
    Store().SetString("UnlockedProps", "1|1|0|0|0|0|0|0|0|0|0");
    Store().SetInt("OutfitIndex", 2);
    Store().SetInt("PropIndex", 1);
  }
};

// Nothing is stored beforehand, so this pins down the defaults: item 0 of both lists is owned and
// the rest show a price.
TEST_F(CharacterSelectionTest, FirstRunBuildsOneTilePerIconAndOwnsOnlyTheFirstOfEachList) {
  Build();
  EXPECT_EQ(CharacterSelection::instance.Get(), wardrobe);
  EXPECT_EQ(wardrobe->AllOutfits(), Flags({0}, 14));
  EXPECT_EQ(wardrobe->AllProps(), Flags({0}, 11));

  struct List {
    ItemCategory category;
    int tiles;
    const char* price;
    const char* icon;
  };
  for (const List& l : {List{ItemCategory::Outfit, kOutfits, "2500", "outfit-icon-"},
                        List{ItemCategory::Props, kProps, "2000", "prop-icon-"}}) {
    SCOPED_TRACE(l.price);
    ASSERT_EQ(Content(l.category).ChildCount(), static_cast<std::size_t>(l.tiles)) << "the content holds tiles only";
    for (int i = 0; i < l.tiles; ++i) {
      const Item& tile = Tile(l.category, i);
      char name[32];
      // Names count from 1 while indices count from 0: tile 0 is Item_01.
      std::snprintf(name, sizeof name, "Item_%02d", i + 1);
      EXPECT_EQ(tile.Object().Name(), name);
      EXPECT_EQ(tile.itemIndex, i);
      EXPECT_EQ(tile.itemCategory, l.category);
      EXPECT_EQ(tile.itemIcon->sprite, l.icon + std::to_string(i));
      EXPECT_EQ(tile.priceText->GetText(), l.price);
      EXPECT_EQ(PriceShown(tile), i != 0) << "tile " << i;
    }
  }

  // The outfits tab is shown, at its start, in the selected colours.
  EXPECT_EQ(wardrobe->CurrentItemCategory(), ItemCategory::Outfit);
  EXPECT_TRUE(wardrobe->itemList_Outfits->Object().ActiveSelf());
  EXPECT_FALSE(wardrobe->itemList_Props->Object().ActiveSelf());
  EXPECT_EQ(wardrobe->outfitButton->Object().GetComponent<platform::Image>()->color,
            CharacterSelection::selectedButtonColor.ToFloat());
  EXPECT_EQ(wardrobe->outfitText->color, platform::Color(0, 0, 0, 1));
  EXPECT_EQ(wardrobe->propButton->Object().GetComponent<platform::Image>()->color,
            platform::ColorFromBytes(75, 84, 96));
  EXPECT_EQ(wardrobe->propText->color, platform::Color(1, 1, 1, 1));
  EXPECT_EQ(WalletLabel(), "0") << "the wallet's first frame reaches the label through its listeners";
  EXPECT_FALSE(Store().HasKey("UnlockedOutfits")) << "the lists are written only when something changes";
}

// The coin counts sit on both sides of each price, 2499 and 2500 for an outfit, 1999 and 2000 for
// a prop, to catch a comparison that is off by one.
TEST_F(CharacterSelectionTest, BuyingNeedsTheWholePriceAndOwnsTheItemWithoutChoosingIt) {
  struct Case {
    const char* name;
    ItemCategory category;
    int coins;
    bool bought;
    int left;
  };
  const Case cases[] = {
      {"outfit, one coin short", ItemCategory::Outfit, 2499, false, 2499},
      {"outfit, exactly the price", ItemCategory::Outfit, 2500, true, 0},
      {"outfit, more than the price", ItemCategory::Outfit, 4000, true, 1500},
      {"prop, one coin short", ItemCategory::Props, 1999, false, 1999},
      {"prop, exactly the price", ItemCategory::Props, 2000, true, 0},
  };
  // Item 3 is unowned in both default lists, so one index serves the two categories.
  constexpr int kItem = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewGame();
    // Coins are stored before Build() so that the wallet starts with them.
    Store().SetInt("Coins", c.coins);
    Build();
    ShowTab(c.category);
    ClickTile(c.category, kItem);
    ASSERT_TRUE(BuyShown());
    ASSERT_FALSE(SelectShown());
    // Silences the sound first, so that IsPlaying() below can only be due to the purchase.
    unlockSound->Stop();

    ASSERT_TRUE(wardrobe->buyButton->Click());
    const std::vector<int>& owned =
        c.category == ItemCategory::Outfit ? wardrobe->AllOutfits() : wardrobe->AllProps();
    EXPECT_EQ(wallet->Coins(), c.left);
    EXPECT_EQ(WalletLabel(), std::to_string(c.left));
    EXPECT_EQ(owned[kItem], c.bought ? 1 : 0);
    EXPECT_EQ(PriceShown(Tile(c.category, kItem)), !c.bought);
    EXPECT_EQ(BuyShown(), !c.bought);
    EXPECT_EQ(SelectShown(), c.bought);
    EXPECT_EQ(unlockSound->IsPlaying(), c.bought);
    EXPECT_EQ(Toasts(), c.bought ? std::vector<std::string>{} : std::vector<std::string>{"Not Enough Coins."});
    const std::vector<SceneObject*> confetti = Confetti();
    // The count is asserted before confetti[0] is read. A refused purchase must leave none.
    ASSERT_EQ(confetti.size(), c.bought ? 1u : 0u);
    if (c.bought) {
      // Two units along the tilted fighter's own up (-x) from where it stands.
      const glm::vec3 at = confetti[0]->GetTransform().Position();
      // The fighter stands at x = 3, and two units along -x give 1; y and z stay as they are.
      EXPECT_NEAR(at.x, 1.f, 1e-5f);
      EXPECT_NEAR(at.y, 0.f, 1e-5f);
      EXPECT_NEAR(at.z, 4.f, 1e-5f);
    }
    EXPECT_EQ(Store().GetInt("OutfitIndex", kNoInt), kNoInt) << "buying chooses nothing";
    EXPECT_EQ(Store().GetInt("PropIndex", kNoInt), kNoInt);
  }
}

// The buy button outlives the tile it was shown for: after a tab switch it would buy the prop
// the preview wears, owned already; that charges nothing and shows what an owned tile shows.
TEST_F(CharacterSelectionTest, BuyingAnItemAlreadyOwnedChargesNothing) {
  NewGame();
  // 5000 would pay for a prop at 2000, so an unchanged wallet shows that ownership stopped the
  // charge and not a lack of coins.
  Store().SetInt("Coins", 5000);
  Build();
  ShowTab(ItemCategory::Outfit);
  // Outfit 3 is unowned, which brings up the buy button. The preview still wears prop 0, and that
  // is what the button refers to once the props tab is shown.
  ClickTile(ItemCategory::Outfit, 3);
  ShowTab(ItemCategory::Props);
  ASSERT_TRUE(BuyShown());
  ASSERT_TRUE(wardrobe->buyButton->Click());
  EXPECT_EQ(wallet->Coins(), 5000);
  EXPECT_EQ(wardrobe->AllProps(), (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_FALSE(BuyShown());
  EXPECT_FALSE(SelectShown()) << "prop 0 is the chosen one";
  EXPECT_TRUE(Confetti().empty());
}

TEST_F(CharacterSelectionTest, ATileClickDressesThePreviewAndShowsBuySelectOrNeither) {
  struct Case {
    ItemCategory category;
    int index;
    bool buy;
    bool select;
  };
  // The rows run in one game, so each click starts from the buttons the row before left. Going
  // from outfit 4 to prop 1, for example, the buy button must disappear again.
  const Case cases[] = {
      {ItemCategory::Outfit, 2, false, false},  // owned and chosen
      {ItemCategory::Outfit, 3, false, true},   // owned, not chosen
      {ItemCategory::Outfit, 0, false, true},   // item 0 is owned
      {ItemCategory::Outfit, 4, true, false},   // not owned
      {ItemCategory::Props, 1, false, false},
      {ItemCategory::Props, 0, false, true},
      {ItemCategory::Props, 5, true, false},
  };
  StoreOwnedAndChosen();
  Build();
  EXPECT_EQ(BodyTexture(0), "outfit2") << "the preview starts in the chosen outfit";
  for (const Case& c : cases) {
    SCOPED_TRACE((c.category == ItemCategory::Outfit ? "outfit " : "prop ") + std::to_string(c.index));
    ShowTab(c.category);
    ClickTile(c.category, c.index);
    EXPECT_EQ(BuyShown(), c.buy);
    EXPECT_EQ(SelectShown(), c.select);
    if (c.category == ItemCategory::Outfit) {
      EXPECT_EQ(preview->outfitIndex, c.index);
      EXPECT_EQ(BodyTexture(0), "outfit" + std::to_string(c.index));
      EXPECT_EQ(BodyTexture(1), "outfit" + std::to_string(c.index));
    } else {
      EXPECT_EQ(preview->propIndex, c.index);
      // The whole list of visible props is compared, so the prop worn before must have been
      // hidden.
      EXPECT_EQ(PropsShown(), std::vector<int>{c.index});
    }
  }
}

TEST_F(CharacterSelectionTest, SelectStoresBothIndicesOfThePreviewAndFlushes) {
  StoreOwnedAndChosen();
  Build();
  // Starting from outfit 2 and prop 1, both previews move to owned items that are not chosen, so
  // one select has two indices to store.
  ClickTile(ItemCategory::Outfit, 3);
  ShowTab(ItemCategory::Props);
  ClickTile(ItemCategory::Props, 0);
  ASSERT_TRUE(SelectShown());
  ASSERT_TRUE(wardrobe->selectButton->Click());
  EXPECT_FALSE(SelectShown());
  const auto disk = OnDisk();
  EXPECT_EQ(disk->GetInt("OutfitIndex", kNoInt), 3) << "both indices, whichever tab is shown";
  EXPECT_EQ(disk->GetInt("PropIndex", kNoInt), 0);

  ClickTile(ItemCategory::Props, 0);
  EXPECT_FALSE(SelectShown()) << "now the chosen one";
}

// An item previewed but not owned is never chosen by the select button of the other tab:
// only the owned item's index is stored, the other keeps its stored value.
TEST_F(CharacterSelectionTest, SelectStoresOnlyTheIndicesOfOwnedItems) {
  struct Case {
    const char* name;
    int outfitClicked;
    int propClicked;
    ItemCategory selectOn;
    int outfit;  // stored after the select
    int prop;
  };
  // In the first row outfit 4 is unowned, so the stored 2 stays while prop 0 replaces 1. In the
  // second row prop 5 is unowned, so 1 stays while outfit 3 replaces 2.
  const Case cases[] = {
      {"outfit not owned, owned prop selected", 4, 0, ItemCategory::Props, 2, 0},
      {"prop not owned, owned outfit selected", 3, 5, ItemCategory::Outfit, 3, 1},
      {"both owned", 3, 0, ItemCategory::Props, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewGame();
    StoreOwnedAndChosen();
    // Puts the starting choice on disk, so that the file holds known indices before anything is
    // clicked.
    ASSERT_TRUE(Store().Save());
    Build();
    ClickTile(ItemCategory::Outfit, c.outfitClicked);
    ShowTab(ItemCategory::Props);
    ClickTile(ItemCategory::Props, c.propClicked);
    // Switching tabs leaves the buttons as the last click set them. In the second row that click
    // was on the unowned prop 5, so the select button is not up, and SelectItem() is called
    // directly.
    ShowTab(c.selectOn);
    // The tile that shows the select button is the owned one, whichever tab is shown now.
    wardrobe->SelectItem();
    const auto disk = OnDisk();
    EXPECT_EQ(disk->GetInt("OutfitIndex", kNoInt), c.outfit);
    EXPECT_EQ(disk->GetInt("PropIndex", kNoInt), c.prop);
    // Leaving must not undo or extend the selection: in the first row the preview goes from the
    // unowned outfit 4 back to 2.
    ASSERT_TRUE(back->Click());
    EXPECT_EQ(preview->outfitIndex, c.outfit) << "leaving afterwards keeps the stored choice";
    EXPECT_EQ(OnDisk()->GetInt("OutfitIndex", kNoInt), c.outfit);
    EXPECT_EQ(OnDisk()->GetInt("PropIndex", kNoInt), c.prop);
  }
}

TEST_F(CharacterSelectionTest, LeavingKeepsAnOwnedPreviewAndPutsTheChosenItemBackForOneNotOwned) {
  struct Case {
    const char* name;
    std::optional<int> outfitClicked;
    std::optional<int> propClicked;
    int outfit;  // chosen and worn after leaving
    int prop;
  };
  // An owned preview becomes the choice on leaving even without a press of select: outfit 3
  // replaces 2. An unowned one is dropped for its own category alone, and nullopt means that no
  // tile of that category is clicked.
  const Case cases[] = {
      {"outfit not owned", 4, std::nullopt, 2, 1},
      {"outfit owned, not chosen", 3, std::nullopt, 3, 1},
      {"prop not owned", std::nullopt, 5, 2, 1},
      {"prop owned, not chosen", std::nullopt, 0, 2, 0},
      {"neither owned", 7, 9, 2, 1},
      {"nothing previewed", std::nullopt, std::nullopt, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewGame();
    StoreOwnedAndChosen();
    ASSERT_TRUE(Store().Save());
    Build();
    // The outfits tab is the one shown after Build(), so an outfit can be clicked without
    // switching first.
    if (c.outfitClicked) ClickTile(ItemCategory::Outfit, *c.outfitClicked);
    if (c.propClicked) {
      ShowTab(ItemCategory::Props);
      ClickTile(ItemCategory::Props, *c.propClicked);
    }
    ASSERT_TRUE(back->Click());
    EXPECT_EQ(preview->outfitIndex, c.outfit);
    EXPECT_EQ(BodyTexture(0), "outfit" + std::to_string(c.outfit));
    EXPECT_EQ(PropsShown(), std::vector<int>{c.prop});
    const auto disk = OnDisk();
    EXPECT_EQ(disk->GetInt("OutfitIndex", kNoInt), c.outfit);
    EXPECT_EQ(disk->GetInt("PropIndex", kNoInt), c.prop);
    // Previewing and leaving must not change what is owned, whatever was clicked.
    EXPECT_EQ(disk->GetString("UnlockedOutfits", kNoText), "1|0|1|1|0|0|0|0|0|0|0|0|0|0");
    EXPECT_EQ(disk->GetString("UnlockedProps", kNoText), "1|1|0|0|0|0|0|0|0|0|0");
  }
}

TEST_F(CharacterSelectionTest, TabsSwapListsAndColoursScrollToTheStartAndLeaveTheButtons) {
  Build();
  // The content gets its width from this pass; without it there would be no range to scroll
  // through.
  Frames(1);  // a layout pass over the new tiles
  platform::ScrollView& outfits = *wardrobe->itemList_Outfits;
  platform::ScrollView& props = *wardrobe->itemList_Props;
  // Moves the list away from its start, so that the 0 expected after the tabs have been switched
  // there and back can only come from a reset.
  outfits.SetHorizontalNormalizedPosition(0.6f);
  ASSERT_GT(outfits.HorizontalNormalizedPosition(), 0.5f) << "14 tiles of 80 scroll in a list 300 wide";
  ClickTile(ItemCategory::Outfit, 6);
  ASSERT_TRUE(BuyShown());

  // Written out as bytes here, so that a changed colour constant in the wardrobe shows up as a
  // failure.
  const platform::Color selected = platform::ColorFromBytes(183, 232, 248);
  const platform::Color unselected = platform::ColorFromBytes(75, 84, 96);
  // The order is outfit button, outfit text, prop button, prop text; the expected lists below
  // follow it.
  auto tabColours = [&] {
    return std::vector<platform::Color>{wardrobe->outfitButton->Object().GetComponent<platform::Image>()->color,
                                        wardrobe->outfitText->color,
                                        wardrobe->propButton->Object().GetComponent<platform::Image>()->color,
                                        wardrobe->propText->color};
  };
  const platform::Color black(0, 0, 0, 1), white(1, 1, 1, 1);

  ASSERT_TRUE(wardrobe->propButton->Click());
  EXPECT_EQ(wardrobe->CurrentItemCategory(), ItemCategory::Props);
  EXPECT_FALSE(outfits.Object().ActiveSelf());
  EXPECT_TRUE(props.Object().ActiveSelf());
  EXPECT_EQ(tabColours(), (std::vector<platform::Color>{unselected, white, selected, black}));
  EXPECT_TRUE(BuyShown()) << "a switch leaves the buttons as the last click set them";
  EXPECT_EQ(preview->outfitIndex, 6) << "and the preview too";
  // The props list has only just become active and needs a pass before it can be scrolled to its
  // end. It is left there, so the toggle at the bottom has something to reset.
  Frames(1);
  props.SetHorizontalNormalizedPosition(1.f);

  ASSERT_TRUE(wardrobe->outfitButton->Click());
  EXPECT_EQ(wardrobe->CurrentItemCategory(), ItemCategory::Outfit);
  EXPECT_TRUE(outfits.Object().ActiveSelf());
  EXPECT_FALSE(props.Object().ActiveSelf());
  EXPECT_EQ(outfits.HorizontalNormalizedPosition(), 0.f) << "back at its start";
  EXPECT_EQ(tabColours(), (std::vector<platform::Color>{selected, black, unselected, white}));
  EXPECT_TRUE(BuyShown());

  wardrobe->ToggleItemCategory();
  EXPECT_EQ(props.HorizontalNormalizedPosition(), 0.f) << "each list opens at its start";
}

// The flag-list format: "|"-joined integers, read one entry per piece and written back as
// read. A list that does not fit the tiles is mended entry by entry.
TEST_F(CharacterSelectionTest, StoredOutfitListsRoundTripAndBadOrShortOnesAreReadEntryByEntry) {
  struct Case {
    const char* stored;
    std::vector<int> loaded;
    const char* saved;
    bool logged;
  };
  // A piece that is not a plain integer in range counts as 0, missing entries are filled with 0,
  // and item 0 is then forced to 1. So "" is one bad piece, made 1 as item 0, plus two filled
  // entries: 1|0|0. Any such repair is logged, while extra entries and other integers such as 2
  // pass silently.
  const Case cases[] = {
      {"1|0|1", {1, 0, 1}, "1|0|1", false},
      {"1|0|1|0|1|1", {1, 0, 1, 0, 1, 1}, "1|0|1|0|1|1", false},  // extras outlive a save
      {"1|2|0", {1, 2, 0}, "1|2|0", false},                       // written back as read
      {"1|1", {1, 1, 0}, "1|1|0", true},                          // shorter than the tiles
      {"", {1, 0, 0}, "1|0|0", true},                             // empty: one bad piece
      {"garbage", {1, 0, 0}, "1|0|0", true},
      {"1|x|1", {1, 0, 1}, "1|0|1", true},
      {"1||1", {1, 0, 1}, "1|0|1", true},
      {"1| 1|1", {1, 0, 1}, "1|0|1", true},
      {"1|0|1|", {1, 0, 1, 0}, "1|0|1|0", true},  // the empty last piece is an entry
      {"1|99999999999|1", {1, 0, 1}, "1|0|1", true},
      {"0|1|1", {1, 1, 1}, "1|1|1", true},  // item 0 is always owned
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("stored \"") + c.stored + "\"");
    NewGame();
    Store().SetString("UnlockedOutfits", c.stored);
    // The capture must exist before Build(), which loads the list and logs the repairs.
    platform::LogCapture logs;
    Build(3, 2);
    EXPECT_EQ(wardrobe->AllOutfits(), c.loaded);
    EXPECT_EQ(logs.Contains("CharacterSelection: stored UnlockedOutfits"), c.logged);
    ASSERT_EQ(Content(ItemCategory::Outfit).ChildCount(), 3u) << "one tile per icon, extras or not";
    // The price label and the buy button ask different questions: the label goes away for exactly
    // 1, the button appears for exactly 0. With "1|2|0", tile 1 therefore shows its price but gets
    // no buy button.
    for (int i = 1; i < 3; ++i) EXPECT_EQ(PriceShown(Tile(ItemCategory::Outfit, i)), c.loaded[i] != 1) << i;
    ClickTile(ItemCategory::Outfit, 1);
    EXPECT_EQ(BuyShown(), c.loaded[1] == 0);

    // Leaving writes both lists, so the mended form reaches the file without a purchase.
    ASSERT_TRUE(back->Click());
    EXPECT_EQ(OnDisk()->GetString("UnlockedOutfits", kNoText), c.saved);
    EXPECT_EQ(OnDisk()->GetString("UnlockedProps", kNoText), "1|0|0|0|0|0|0|0|0|0|0")
        << "the default list, longer than the 2 prop tiles, is kept whole";
  }
}

// The wallet flushes at once; the lists must reach the file in that same flush.
TEST_F(CharacterSelectionTest, APurchaseFlushesTheOwnershipListsWithTheSpentCoins) {
  Store().SetInt("Coins", 2600);
  Build();
  ShowTab(ItemCategory::Props);
  ClickTile(ItemCategory::Props, 4);
  // Stays empty if the listener never runs, and the comparison with 600 then fails.
  std::optional<int> coinsSeen;
  std::string propsSeen;
  // Reads the file from inside the purchase, at the moment the wallet reports the new balance. A
  // check after Click() could not tell one flush from two.
  wallet->OnCoinsUpdated.AddListener([&] {
    const auto disk = OnDisk();
    coinsSeen = disk->GetInt("Coins", kNoInt);
    propsSeen = disk->GetString("UnlockedProps", kNoText);
  });
  ASSERT_TRUE(wardrobe->buyButton->Click());
  EXPECT_EQ(coinsSeen, 600) << "the wallet has flushed by the time it tells its listeners";
  EXPECT_EQ(propsSeen, "1|0|0|0|1|0|0|0|0|0|0") << "and the item went with the coins";
  // Both lists are written, although only a prop was bought.
  EXPECT_EQ(OnDisk()->GetString("UnlockedOutfits", kNoText), "1|0|0|0|0|0|0|0|0|0|0|0|0|0");
}

// The child's unflushed control key shows the kill really skipped every flush at exit.
TEST_F(CharacterSelectionTest, AGameKilledRightAfterAPurchaseRestartsWithTheItemOwnedAndTheCoinsSpent) {
  // Closed before the fork, so that the child opens its own engine on the folder and the parent
  // has none alive beside it.
  engine.reset();
  // A failed expectation in the child would not reach this process, so the result travels as an
  // exit code: 2 if the button refused, 1 if the balance is not 3000 - 2500 = 500, otherwise 0.
  const int status = RunInChild([this] {
    OpenEngine();
    Store().SetInt("Coins", 3000);
    Build();
    ClickTile(ItemCategory::Outfit, 5);
    if (!wardrobe->buyButton->Click()) return 2;
    Store().SetInt("Unflushed", 1);
    return wallet->Coins() == 500 ? 0 : 1;  // RunInChild leaves by _exit: a kill
  });
  ASSERT_EQ(status, 0);
  EXPECT_FALSE(OnDisk()->HasKey("Unflushed"));

  // OpenEngine() and not NewGame(), which would delete the file the child left.
  OpenEngine();
  Build();
  EXPECT_EQ(wallet->Coins(), 500);
  EXPECT_EQ(WalletLabel(), "500");
  EXPECT_EQ(wardrobe->AllOutfits(), Flags({0, 5}, 14));
  EXPECT_FALSE(PriceShown(Tile(ItemCategory::Outfit, 5)));
  ClickTile(ItemCategory::Outfit, 5);
  EXPECT_FALSE(BuyShown());
  EXPECT_TRUE(SelectShown()) << "owned, and still to be chosen";
}

TEST_F(CharacterSelectionTest, TheStateDumpHasAWardrobeSectionWhileTheWardrobeLives) {
  using Json = platform::StateDump::Json;
  // Enough for one prop at 2000, which BuyItem() needs further down.
  Store().SetInt("Coins", 2500);
  Build();
  ShowTab(ItemCategory::Props);
  ClickTile(ItemCategory::Props, 2);
  Json w = platform::StateDump::Build(*engine)["wardrobe"];
  EXPECT_EQ(w["tab"], "Props");
  EXPECT_EQ(w["props"], Json(Flags({0}, 11)));
  EXPECT_EQ(w["outfits"], Json(Flags({0}, 14)));
  EXPECT_EQ(w["buyShown"], true);
  EXPECT_EQ(w["selectShown"], false);
  EXPECT_EQ(w["previewOutfit"], 0);
  EXPECT_EQ(w["previewProp"], 2);

  wardrobe->BuyItem();
  // The first dump is a snapshot, so it has to be built again to show the purchase.
  w = platform::StateDump::Build(*engine)["wardrobe"];
  EXPECT_EQ(w["props"], Json(Flags({0, 2}, 11)));
  EXPECT_EQ(w["buyShown"], false);
  EXPECT_EQ(w["selectShown"], true);

  // The section must go with the wardrobe, so that a later dump does not ask a destroyed object.
  // The frame gives the destruction time to take effect.
  scene->Destroy(wardrobe->Object());
  Frames(1);
  const std::vector<std::string> names = platform::StateDump::SectionNames();
  EXPECT_EQ(std::count(names.begin(), names.end(), "wardrobe"), 0);
}

// A copy of a live tile must preview its own item only, not also the one it was copied from.
TEST_F(CharacterSelectionTest, ACopyOfALiveTileDropsTheOriginalsClickListener) {
  Build();
  const Item& original = Tile(ItemCategory::Outfit, 2);
  SceneObject& copy = scene->Instantiate(original.Object(), &Content(ItemCategory::Outfit));
  Item& item = *copy.GetComponent<Item>();
  // The copy starts with no listener at all; a copied one would still preview outfit 2.
  EXPECT_EQ(item.Btn()->onClick.ListenerCount(), 0u);
  // The copy stands behind the kOutfits tiles, whose indices end at kOutfits - 1, so it takes the
  // next number, one past the ownership list.
  item.CountIndexAndAddClickEvent();
  EXPECT_EQ(item.itemIndex, kOutfits);
  ASSERT_EQ(item.Btn()->onClick.ListenerCount(), 1u);
  ASSERT_TRUE(item.Btn()->Click());
  EXPECT_EQ(preview->outfitIndex, kOutfits) << "the copy's own index";
  EXPECT_TRUE(BuyShown()) << "an entry past the list reads as not owned";
  // The original must still have its own listener after the copying.
  ASSERT_TRUE(original.Btn()->Click());
  EXPECT_EQ(preview->outfitIndex, 2);
}

}  // namespace
