/*
 * Checks which textures a fighter's two body slots draw and which of its props are on, for the
 * player, ordinary enemies and bosses. The fixture fills the catalogue in SetUp, a test then
 * creates fighters and runs a frame in which they dress themselves, and the helpers read the
 * result back as texture names and prop flags. Stored settings and fields such as bossIndex have
 * to be in place before that frame, because the first look is chosen from them. Later calls to
 * ChangeOutfit, ChangeProp and ChangeFaceMat act at once, with no further frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/render/Material.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/Texture.h"
#include "wardrobe/Outfit.h"
#include "wardrobe/OutfitChanger.h"
#include "wardrobe/OutfitManager.h"
#include "wardrobe/ShaderParams.h"

using NALVEX::Gumbrawl::Outfit;
using NALVEX::Gumbrawl::OutfitChanger;
using NALVEX::Gumbrawl::OutfitManager;
using NALVEX::Gumbrawl::ShaderParams;
using platform::Material;
using platform::SceneObject;
using platform::SkinnedMeshRenderer;
using TexturePtr = std::shared_ptr<const platform::Texture>;

namespace {

constexpr int kOutfits = 5;
constexpr int kProps = 4;
const char* const kBossNames[] = {"jiaoShen", "bruise", "sultan", "bob"};

// Every texture is named for what it shows, so a failure reads "outfit3-face1" and not a pointer.
TexturePtr Tex(const std::string& name) { return platform::Texture::Solid(name, 1, 1, {}); }

// The position in outfits is the face number, and the texture name repeats it:
// MakeOutfit("outfit3") yields outfit3-face0, outfit3-face1 and outfit3-face2. Passing faces = 1
// gives an outfit with no hurt faces.
Outfit MakeOutfit(const std::string& name, int faces = 3) {
  Outfit o;
  o.name = name;
  for (int k = 0; k < faces; ++k) o.outfits.push_back(Tex(name + "-face" + std::to_string(k)));
  return o;
}

// A catalogue of five outfits and four bosses, and fighters whose body mesh has two slots
// that share the scene's materials (as every copy of one model does).
class OutfitChangerTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    auto& m = scene->CreateObject("OutfitManager").AddComponent<OutfitManager>();
    for (int i = 0; i < kOutfits; ++i) m.allOutfits.push_back(MakeOutfit("outfit" + std::to_string(i)));
    m.jiaoShen = MakeOutfit(kBossNames[0]);
    m.bruise = MakeOutfit(kBossNames[1]);
    m.sultan = MakeOutfit(kBossNames[2]);
    m.bob = MakeOutfit(kBossNames[3]);
    manager = &m;
    // The slots start with different textures, scene0 and scene1, so a test can tell an untouched
    // slot from a dressed one and one slot from the other.
    for (int slot = 0; slot < 2; ++slot) {
      auto material = std::make_shared<Material>("body" + std::to_string(slot));
      material->SetTexture(ShaderParams::Texture, Tex("scene" + std::to_string(slot)));
      sharedMaterials.push_back(material);
    }
  }

  // A fighter object with a "Body" child; props under the model, shown as `propsShown` says.
  OutfitChanger& Fighter(std::string name, std::vector<bool> propsShown = {}) {
    SceneObject& root = scene->CreateObject(std::move(name));
    auto& body = scene->CreateObject("Body", &root.GetTransform()).AddComponent<SkinnedMeshRenderer>();
    // The list is copied but the Material objects are not, so fighters made here start out
    // pointing at the same two materials.
    body.SetSharedMaterials({sharedMaterials.begin(), sharedMaterials.end()});
    auto& changer = root.AddComponent<OutfitChanger>();
    changer.bodyMesh = body;
    for (std::size_t i = 0; i < propsShown.size(); ++i) {
      SceneObject& prop = scene->CreateObject("Prop" + std::to_string(i), &root.GetTransform());
      prop.SetActive(propsShown[i]);
      changer.props.push_back(prop);
    }
    return changer;
  }
  // The default leaves props 0 and 3 on, more than a single stored prop would explain, so a test
  // can see which flags the changer leaves alone.
  OutfitChanger& Player(std::vector<bool> propsShown = {true, false, false, true}) {
    OutfitChanger& p = Fighter("Player", std::move(propsShown));
    p.isPlayer = true;
    return p;
  }
  // bossIndex and isBoss are set separately: an ordinary enemy can carry any index, and the boss
  // test passes both.
  OutfitChanger& Enemy(int bossIndex = -1, bool isBoss = false) {
    OutfitChanger& e = Fighter("Enemy");
    e.bossIndex = bossIndex;
    e.isBoss = isBoss;
    return e;
  }

  // Reads the material the renderer really draws, whether shared or the fighter's own copy. A
  // missing material or texture becomes "none", so a comparison fails with readable text instead
  // of dereferencing null.
  static std::string SlotTexture(const OutfitChanger& c, std::size_t slot) {
    const Material* m = c.bodyMesh->DrawnMaterial(slot);
    const TexturePtr t = m ? m->GetTexture(ShaderParams::Texture) : nullptr;
    return t ? t->Name() : "none";
  }
  // ActiveSelf is the prop's own flag, so the answer does not depend on whether a parent is
  // active.
  static std::vector<bool> Shown(const OutfitChanger& c) {
    std::vector<bool> out;
    for (const auto& p : c.props) out.push_back(p->ActiveSelf());
    return out;
  }
  // Call this before the player's first frame, since that is when the values are read.
  void Store(int outfit, int prop) {
    engine->GetSettings().SetInt("OutfitIndex", outfit);
    engine->GetSettings().SetInt("PropIndex", prop);
  }

  // Points at the component in the scene and does not own it.
  OutfitManager* manager = nullptr;
  std::vector<std::shared_ptr<const Material>> sharedMaterials;
};

// No frame is run after the manager is added, so the lookup through instance works only if
// registration happens on adding the component. In GetFaceTextureByIndex the outfit comes first
// and the face second: (4, 2) is outfit4-face2.
TEST_F(OutfitChangerTest, ManagerRegistersAndLooksUpFacesByOutfitAndState) {
  EXPECT_EQ(OutfitManager::instance.Get(), manager);
  EXPECT_EQ(manager->GetOutfitByIndex(2)->Name(), "outfit2-face0");
  EXPECT_EQ(manager->GetFaceTextureByIndex(4, 2)->Name(), "outfit4-face2");
  EXPECT_EQ(manager->allOutfits[1].DefaultOutfit()->Name(), "outfit1-face0");
}

// Only the stored prop is switched on: ChangeProp first hides the prop it is about to show.
TEST_F(OutfitChangerTest, PlayerWearsTheStoredOutfitOnBothSlotsAndShowsTheStoredProp) {
  Store(3, 2);
  OutfitChanger& player = Player();
  Frames(1);
  EXPECT_EQ(player.outfitIndex, 3);
  EXPECT_EQ(player.propIndex, 2);
  EXPECT_EQ(SlotTexture(player, 0), "outfit3-face0");
  EXPECT_EQ(SlotTexture(player, 1), "outfit3-face0");
  // The player starts as {true, false, false, true}. Prop 2 is hidden and then shown, while 0 and
  // 3 are never touched and stay on.
  EXPECT_EQ(Shown(player), (std::vector<bool>{true, false, true, true}));
}

TEST_F(OutfitChangerTest, FirstRunWithNothingStoredWearsOutfitAndPropZero) {
  OutfitChanger& player = Player({false, true, false, false});
  Frames(1);
  EXPECT_EQ(SlotTexture(player, 0), "outfit0-face0");
  // Prop 1 was on in the scene and stays on beside prop 0, because dressing does not clear the
  // other props.
  EXPECT_EQ(Shown(player), (std::vector<bool>{true, true, false, false}));
}

// Stored values outside the catalogue (another program, an older catalogue) fall back to item 0.
TEST_F(OutfitChangerTest, StoredIndicesOutsideTheCatalogueFallBackToItemZero) {
  struct Case {
    int outfit;
    int prop;
    const char* logged;
  };
  // The two values are checked separately: 5/1 gives outfit 0 but keeps prop 1, 1/4 keeps outfit 1
  // but gives prop 0, and 99/99 resets both. The values 5 and 4 are the first ones past the end,
  // which guards against an off-by-one bound.
  for (const Case& c : {Case{kOutfits, 1, "stored OutfitIndex 5 is outside the 5 outfits"},
                        Case{-1, 1, "stored OutfitIndex -1"}, Case{1, kProps, "stored PropIndex 4 is outside the 4 props"},
                        Case{1, -3, "stored PropIndex -3"}, Case{99, 99, "stored PropIndex 99"}}) {
    SCOPED_TRACE(std::to_string(c.outfit) + "/" + std::to_string(c.prop));
    // Declared inside the loop and before the frame, so a message logged for an earlier case
    // cannot satisfy this one.
    platform::LogCapture log;
    Store(c.outfit, c.prop);
    OutfitChanger& player = Player({false, false, false, false});
    Frames(1);
    const int wornOutfit = c.outfit >= 0 && c.outfit < kOutfits ? c.outfit : 0;
    const int shownProp = c.prop >= 0 && c.prop < kProps ? c.prop : 0;
    EXPECT_EQ(player.outfitIndex, wornOutfit);
    EXPECT_EQ(player.propIndex, shownProp);
    EXPECT_EQ(SlotTexture(player, 1), "outfit" + std::to_string(wornOutfit) + "-face0");
    std::vector<bool> expected(kProps, false);
    expected[static_cast<std::size_t>(shownProp)] = true;
    EXPECT_EQ(Shown(player), expected);
    EXPECT_TRUE(log.Contains(c.logged));
    // The wardrobe owns the stored values; the fighter only reads them.
    EXPECT_EQ(engine->GetSettings().GetInt("OutfitIndex", 0), c.outfit);
    // The player is removed and a frame run, so the next case does not start with the previous
    // fighter still in the scene.
    scene->Destroy(player.Object());
    Frames(1);
  }
}

TEST_F(OutfitChangerTest, ChangePropToTheShownIndexLeavesItShownAndOtherIndicesSwapProps) {
  OutfitChanger& player = Player({false, false, false, false});
  Frames(1);
  // Prop 0 is already shown after the first frame. Hiding the current prop has to come before
  // showing the new one, since the opposite order would leave prop 0 hidden here.
  player.ChangeProp(0);
  EXPECT_EQ(Shown(player), (std::vector<bool>{true, false, false, false}));
  player.ChangeProp(3);
  EXPECT_EQ(Shown(player), (std::vector<bool>{false, false, false, true}));
  EXPECT_EQ(player.propIndex, 3);
}

// Ordinary enemies (bossIndex outside 0..3) take faces from their own random outfit; slot 1
// keeps the unhurt costume; face 0 puts the unhurt texture back.
TEST_F(OutfitChangerTest, OrdinaryEnemiesTakeFacesFromTheirOwnRandomOutfit) {
  // One index below the boss range, the first one above it, and one further out.
  for (int bossIndex : {-1, 4, 7}) {
    SCOPED_TRACE(bossIndex);
    OutfitChanger& enemy = Enemy(bossIndex);
    Frames(1);
    // The outfit is random, so the expected names are built from the index the enemy actually
    // drew.
    const std::string outfit = "outfit" + std::to_string(enemy.outfitIndex);
    EXPECT_EQ(SlotTexture(enemy, 0), outfit + "-face0");
    EXPECT_EQ(SlotTexture(enemy, 1), outfit + "-face0");
    enemy.ChangeFaceMat(1, bossIndex);
    EXPECT_EQ(SlotTexture(enemy, 0), outfit + "-face1");
    enemy.ChangeFaceMat(2, bossIndex);
    EXPECT_EQ(SlotTexture(enemy, 0), outfit + "-face2");
    EXPECT_EQ(SlotTexture(enemy, 1), outfit + "-face0");
    enemy.ChangeFaceMat(0, bossIndex);
    EXPECT_EQ(SlotTexture(enemy, 0), outfit + "-face0");
  }
}

TEST_F(OutfitChangerTest, EnemiesAreDressedIndependentlyAcrossTheWholeCatalogue) {
  std::vector<OutfitChanger*> enemies;
  // With even, independent draws from five outfits, one given outfit is missed by 40 enemies with
  // probability 0.8^40, about 0.00013, so the chance that any of the five is missing stays below
  // 0.07 percent.
  for (int i = 0; i < 40; ++i) enemies.push_back(&Enemy());
  Frames(1);
  std::set<int> worn;
  for (OutfitChanger* e : enemies) {
    ASSERT_GE(e->outfitIndex, 0);
    ASSERT_LT(e->outfitIndex, kOutfits);
    EXPECT_EQ(SlotTexture(*e, 1), "outfit" + std::to_string(e->outfitIndex) + "-face0");
    worn.insert(e->outfitIndex);
  }
  EXPECT_EQ(worn.size(), static_cast<std::size_t>(kOutfits));
}

// A boss keeps its model's textures and takes faces from its boss outfit whatever it wears.
TEST_F(OutfitChangerTest, BossesKeepTheSceneTexturesAndTakeTheirBossFaces) {
  for (int bossIndex = 0; bossIndex < 4; ++bossIndex) {
    SCOPED_TRACE(kBossNames[bossIndex]);
    OutfitChanger& boss = Enemy(bossIndex, true);
    // Outfit 4 is set on purpose: if faces came from the worn outfit, the first boss would show
    // outfit4-face1 instead of jiaoShen-face1.
    boss.outfitIndex = 4;
    Frames(1);
    EXPECT_EQ(SlotTexture(boss, 0), "scene0");
    EXPECT_EQ(SlotTexture(boss, 1), "scene1");
    // A boss that has not changed its face still draws the shared material, so dressing must not
    // have made a copy.
    EXPECT_FALSE(boss.bodyMesh->HasOwnMaterial(0));
    boss.ChangeFaceMat(1, bossIndex);
    EXPECT_EQ(SlotTexture(boss, 0), std::string(kBossNames[bossIndex]) + "-face1");
    EXPECT_EQ(SlotTexture(boss, 1), "scene1");
  }
}

// Texture changes go to each fighter's own material copies, never to the shared material,
// so fighters of one model (and copies of one template) look different.
TEST_F(OutfitChangerTest, EachFighterChangesOnlyItsOwnMaterialCopies) {
  SceneObject& holder = scene->CreateObject("Templates");
  holder.SetActive(false);
  OutfitChanger& model = Fighter("EnemyTemplate");
  // Moved under the inactive holder before any frame runs, so the template itself is never dressed
  // and still shows scene0 at the end.
  model.Object().GetTransform().SetParent(&holder.GetTransform());
  SceneObject& a = scene->Instantiate(model.Object(), {0, 0, 0}, {1, 0, 0, 0});
  SceneObject& b = scene->Instantiate(model.Object(), {1, 0, 0}, {1, 0, 0, 0});
  OutfitChanger& first = *a.GetComponent<OutfitChanger>();
  OutfitChanger& second = *b.GetComponent<OutfitChanger>();
  Frames(1);
  // Both enemies began with random outfits that might be equal, so fixed ones are put on before
  // comparing.
  first.ChangeOutfit(1);
  second.ChangeOutfit(2);
  first.ChangeFaceMat(2, -1);
  EXPECT_EQ(SlotTexture(first, 0), "outfit1-face2");
  EXPECT_EQ(SlotTexture(second, 0), "outfit2-face0");
  // Each copy has to refer to its own body. If both still pointed at the template's mesh, the
  // second change would overwrite the first.
  EXPECT_NE(first.bodyMesh.Get(), second.bodyMesh.Get());
  EXPECT_EQ(sharedMaterials[0]->GetTexture(ShaderParams::Texture)->Name(), "scene0");
  EXPECT_EQ(SlotTexture(model, 0), "scene0");
}

TEST_F(OutfitChangerTest, MissingFacesAndIndicesKeepTheCurrentLookAndSaySo) {
  // Appended after the five regular outfits, so it gets index 5, which is kOutfits, and the
  // catalogue size becomes 6.
  manager->allOutfits.push_back(MakeOutfit("playerOnly", 1));
  OutfitChanger& enemy = Enemy();
  Frames(1);
  enemy.ChangeOutfit(kOutfits);  // the player-only outfit
  // Capturing starts after the valid change, so the messages come from the two calls that cannot
  // be fulfilled.
  platform::LogCapture log;
  enemy.ChangeFaceMat(1, -1);
  EXPECT_EQ(SlotTexture(enemy, 0), "playerOnly-face0");
  EXPECT_TRUE(log.Contains("('playerOnly') has no texture for face 1"));
  enemy.ChangeOutfit(42);
  EXPECT_EQ(SlotTexture(enemy, 1), "playerOnly-face0");
  EXPECT_TRUE(log.Contains("outfit 42 is outside the 6 outfits"));
}

}  // namespace
