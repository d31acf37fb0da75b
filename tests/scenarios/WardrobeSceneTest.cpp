#include <string>

#include "SampleSceneFixture.h"
#include "art/OutfitArt.h"
#include "menus/Notification.h"
#include "platform/render/Material.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "wardrobe/CharacterSelection.h"
#include "wardrobe/OutfitChanger.h"

namespace {

using NALVEX::Gumbrawl::CharacterSelection;
using NALVEX::Gumbrawl::OutfitChanger;

constexpr const char* kOutfits = "Canvas/Wardrobe/OutfitsList/Content";
constexpr const char* kProps = "Canvas/Wardrobe/PropsList/Content";

glm::vec3 WorldOf(platform::SceneObject& o) { return o.GetTransform().Position(); }

// The wardrobe of the real game scene, opened from the menu with `coins` in the wallet.
class WardrobeScene : public SampleSceneFixture {
 protected:
  void Open(int coins) {
    engine->GetSettings().SetInt("Coins", coins);
    Load();
    Click("WardrobeButton");
    HandOver();
    Frames(1);  // the wardrobe's first frame builds the tiles
  }

  std::string Text(const std::string& path) { return Object(path).GetComponent<platform::Text>()->GetText(); }
  std::string Stored(const char* key) { return engine->GetSettings().GetString(key, "(absent)"); }
  OutfitChanger& Fighter() { return *Player().Object().GetComponent<OutfitChanger>(); }
  std::string WornTexture() {
    const platform::Material* body = Fighter().bodyMesh->DrawnMaterial(0);
    return body && body->MainTexture() ? body->MainTexture()->Name() : "(none)";
  }
  std::vector<std::string> Toasts() {
    std::vector<std::string> texts;
    for (auto* toast : scene->FindComponents<NALVEX::Gumbrawl::Notification>())
      texts.push_back(toast->notificationText->GetText());
    return texts;
  }
};

TEST_F(WardrobeScene, OpensWithEveryTileAndTheBalance) {
  platform::LogCapture log;
  Open(1234);
  EXPECT_FALSE(Shown("Menu"));
  EXPECT_TRUE(Shown("Wardrobe"));
  EXPECT_TRUE(Shown("OutfitsList"));
  EXPECT_FALSE(Shown("PropsList"));
  EXPECT_EQ(Text("WardrobeCoins"), "1234");
  ASSERT_EQ(Object(kOutfits).GetTransform().ChildCount(), 14u);
  ASSERT_EQ(Object(kProps).GetTransform().ChildCount(), 11u);
  EXPECT_EQ(Object(kOutfits).GetTransform().Child(13).Object().Name(), "Item_14");
  EXPECT_EQ(Object(kProps).GetTransform().Child(10).Object().Name(), "Item_11");
  // Only item 0 is owned on a first run: its tag is gone, the others show their price.
  EXPECT_FALSE(Shown(std::string(kOutfits) + "/Item_01/PriceTag"));
  EXPECT_TRUE(Shown(std::string(kOutfits) + "/Item_02/PriceTag"));
  EXPECT_EQ(Text(std::string(kOutfits) + "/Item_02/PriceTag/PriceRow/Price"), "2500");
  EXPECT_EQ(Text(std::string(kProps) + "/Item_11/PriceTag/PriceRow/Price"), "2000");
  EXPECT_TRUE(log.Lines().empty()) << "first line: " << (log.Lines().empty() ? "" : log.Lines().front());
}

// Buy, choose, leave: the fighter between waves wears the outfit, and the next wave keeps it.
TEST_F(WardrobeScene, ABoughtAndSelectedOutfitIsWornAfterLeaving) {
  Open(2500);
  Click(std::string(kOutfits) + "/Item_02");
  EXPECT_EQ(Fighter().outfitIndex, 1) << "the preview wears the clicked tile";
  EXPECT_TRUE(Shown("BuyButton"));
  EXPECT_FALSE(Shown("SelectButton"));

  Click("BuyButton");
  EXPECT_EQ(StoredInt("Coins"), 0);
  EXPECT_EQ(Stored("UnlockedOutfits"), "1|1|0|0|0|0|0|0|0|0|0|0|0|0") << "stored with the spent coins";
  EXPECT_EQ(Text("WardrobeCoins"), "0");
  EXPECT_EQ(Text("WalletCoins"), "0") << "the menu's wallet follows the balance too";
  EXPECT_FALSE(Shown("BuyButton"));
  EXPECT_TRUE(Shown("SelectButton"));
  EXPECT_FALSE(Shown(std::string(kOutfits) + "/Item_02/PriceTag"));

  Click("SelectButton");
  EXPECT_EQ(StoredInt("OutfitIndex"), 1);
  EXPECT_FALSE(Shown("SelectButton"));

  Click("BackButton");
  HandOver();
  EXPECT_FALSE(Shown("Wardrobe"));
  EXPECT_TRUE(Shown("Menu"));
  EXPECT_EQ(Fighter().outfitIndex, 1);
  EXPECT_EQ(WornTexture(), NALVEX::Gumbrawl::OutfitArt::Catalogue()[1].DefaultOutfit()->Name());

  Click("PlayButton");
  Frames(30);
  EXPECT_EQ(WornTexture(), NALVEX::Gumbrawl::OutfitArt::Catalogue()[1].DefaultOutfit()->Name());
}

// The price against the balance, on both tabs: short by one coin is refused with the toast,
// the exact price is enough.
TEST_F(WardrobeScene, APurchaseNeedsTheWholePrice) {
  struct Case {
    bool props;
    int coins;
    bool bought;
  };
  const Case cases[] = {{true, 1999, false}, {true, 2000, true}, {false, 2499, false}, {false, 2500, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE((c.props ? "prop with " : "outfit with ") + std::to_string(c.coins));
    TearDown();
    SetUp();
    Open(c.coins);
    if (c.props) Click("PropTab");
    const std::string tile = std::string(c.props ? kProps : kOutfits) + "/Item_03";
    Click(tile);
    ASSERT_TRUE(Shown("BuyButton"));
    Click("BuyButton");

    const char* key = c.props ? "UnlockedProps" : "UnlockedOutfits";
    EXPECT_EQ(StoredInt("Coins"), c.bought ? 0 : c.coins);
    EXPECT_EQ(Shown("BuyButton"), !c.bought);
    EXPECT_EQ(Shown(tile + "/PriceTag"), !c.bought);
    if (c.bought) {
      EXPECT_EQ(Stored(key).substr(0, 6), "1|0|1|");
      EXPECT_TRUE(Toasts().empty());
    } else {
      EXPECT_EQ(Stored(key), "(absent)") << "nothing owned, nothing written";
      EXPECT_EQ(Toasts(), std::vector<std::string>{CharacterSelection::kNotEnoughCoins});
      EXPECT_EQ(Text("WardrobeCoins"), std::to_string(c.coins));
    }
  }
}

// A previewed prop that is not owned is put back when the wardrobe is left.
TEST_F(WardrobeScene, LeavingPutsBackAPropThatIsNotOwned) {
  Open(0);
  Click("PropTab");
  EXPECT_TRUE(Shown("PropsList"));
  EXPECT_FALSE(Shown("OutfitsList"));
  Click(std::string(kProps) + "/Item_05");
  EXPECT_EQ(Fighter().propIndex, 4);
  Click("BackButton");
  EXPECT_EQ(Fighter().propIndex, 0);
  EXPECT_EQ(StoredInt("PropIndex"), 0);
  EXPECT_TRUE(Fighter().props[0]->ActiveSelf());
  EXPECT_FALSE(Fighter().props[4]->ActiveSelf());
}

// The video button asks for a rewarded advertisement that pays 1000 coins.
TEST_F(WardrobeScene, TheVideoButtonPaysAThousandCoins) {
  engine->GetSettings().SetInt("Coins", 250);
  Load();
  Click("VideoCoinsButton");
  EXPECT_TRUE(Shown("Canvas/Loading")) << "while the advertisement loads";
  Seconds(3);
  EXPECT_FALSE(Shown("Canvas/Loading"));
  EXPECT_EQ(StoredInt("Coins"), 1250);
  EXPECT_EQ(Text("WalletCoins"), "1250");
  EXPECT_EQ(Toasts(), std::vector<std::string>{"1000 coins has been added to your account."});
}

// Restart: the scene loads again behind the loading screen, waits for the tap, and the new
// scene opens at the stored wave.
TEST_F(WardrobeScene, RestartReloadsTheSceneBehindTheLoadingScreen) {
  Store(0, 2, 2);
  Load();
  platform::Scene* before = scene;
  Click("RestartButton");
  EXPECT_TRUE(Shown("LoadingScreen"));
  EXPECT_FALSE(Shown("ContinueButton"));
  Frames(5);  // the scene's four build stages, a frame each, and the routine's next look
  EXPECT_TRUE(Shown("ContinueButton")) << "the load is ready";
  EXPECT_FALSE(Shown("LoadingBar"));
  EXPECT_FLOAT_EQ(Object("LoadingBar").GetComponent<platform::Slider>()->Value(), 1.f);
  Seconds(1);
  EXPECT_EQ(engine->ActiveScene(), before) << "no tap, no new scene";

  Click("ContinueButton");
  Frames(3);
  scene = engine->ActiveScene();
  ASSERT_NE(scene, before);
  EXPECT_EQ(scene->Name(), "SampleScene");
  Frames(1);
  EXPECT_EQ(Gc().LevelIndex(), 0);
  EXPECT_EQ(Gc().SubLevelIndex(), 2);
  EXPECT_TRUE(Shown("Menu"));
  EXPECT_FALSE(Shown("LoadingScreen"));
  Click("PlayButton");
  EXPECT_EQ(WorldOf(Player().Object()), WorldOf(Object("Level0/Wave2/Player")));
}

}  // namespace

// The menu and the wardrobe hand over through their panel clips: the menu closes backwards for
// the clip's length, only then the wardrobe shows and opens; back is the same the other way.
TEST_F(WardrobeScene, MenuAndWardrobeHandOverThroughTheirClips) {
  Load();
  Click("WardrobeButton");
  Seconds(NALVEX::Gumbrawl::WardrobeUi::kPanelTransitionSeconds - 2.0 / 60.0);
  EXPECT_TRUE(Shown("Menu")) << "still closing";
  EXPECT_FALSE(Shown("Wardrobe"));
  EXPECT_LT(Object("Menu").GetTransform().LocalScale().x, 0.95f) << "run back towards its first frame";
  Frames(3);
  EXPECT_FALSE(Shown("Menu"));
  ASSERT_TRUE(Shown("Wardrobe"));
  EXPECT_LT(Object("Wardrobe").GetTransform().LocalScale().x, 1.f) << "opening";
  HandOver();
  EXPECT_FLOAT_EQ(Object("Wardrobe").GetTransform().LocalScale().x, 1.f) << "open";

  Click("BackButton");
  EXPECT_TRUE(Shown("Wardrobe"));
  HandOver();
  EXPECT_FALSE(Shown("Wardrobe"));
  EXPECT_TRUE(Shown("Menu"));
}
