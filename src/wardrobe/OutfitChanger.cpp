/*
 * Dresses a fighter by writing textures into material slots of its body mesh and by toggling prop
 * objects. At start the random outfit comes first and the player's stored choice second, so the
 * stored one wins. Textures come from the scene's OutfitManager, which is looked up anew for each
 * change; without one, the change is logged and the body stays as it was. `outfitIndex` links the
 * calls: ChangeOutfit records it, and ChangeFaceMat later uses it to find the matching damaged
 * face.
 */
#include "wardrobe/OutfitChanger.h"

#include <string>

#include "match/PlayerPrefsKey.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/scene/Engine.h"
#include "wardrobe/OutfitManager.h"
#include "wardrobe/ShaderParams.h"

namespace NALVEX::Gumbrawl {

namespace {

// Another program, an older catalogue or a hand-edited file can leave any integer stored;
// wearing item 0 keeps the player's fighter dressed instead of reading past the list.
int StoredIndex(const char* key, std::size_t count, const char* what) {
  const int stored = platform::Engine::Current().GetSettings().GetInt(key, 0);
  if (stored >= 0 && static_cast<std::size_t>(stored) < count) return stored;
  // An empty list also yields 0 but logs nothing, so callers must still check the index before
  // reading with it.
  if (count > 0)
    platform::Log::Write("OutfitChanger: stored " + std::string(key) + " " + std::to_string(stored) +
                         " is outside the " + std::to_string(count) + " " + what + "; using 0");
  return 0;
}

OutfitManager* Catalogue() {
  OutfitManager* manager = OutfitManager::instance.Get();
  if (!manager) platform::Log::Write("OutfitChanger: no OutfitManager in the scene");
  return manager;
}

}  // namespace

void OutfitChanger::OnStart() {
  OutfitManager* manager = Catalogue();
  const std::size_t outfitCount = manager ? manager->allOutfits.size() : 0;
  if (!isBoss && manager)
    ChangeOutfit(platform::Random::Range(0, static_cast<int>(outfitCount)));
  // Has to follow the random pick above, which also runs for a player who is not a boss and would
  // otherwise replace the stored outfit.
  if (isPlayer) {
    outfitIndex = StoredIndex(PlayerPrefsKey::OutfitIndex, outfitCount, "outfits");
    propIndex = StoredIndex(PlayerPrefsKey::PropIndex, props.size(), "props");
    ChangeOutfit(outfitIndex);
    ChangeProp(propIndex);
  }
}

void OutfitChanger::ChangeOutfit(int outfitIndex) {
  this->outfitIndex = outfitIndex;
  OutfitManager* manager = Catalogue();
  if (!manager) return;
  auto texture = manager->GetOutfitByIndex(outfitIndex);
  if (!texture) return;  // the catalogue said why; the fighter keeps its look
  SetBodyTexture(0, texture);
  SetBodyTexture(1, texture);
  faceState = 0;
}

void OutfitChanger::ChangeProp(int propIndex) {
  // Hide first, while the member still holds the old index. Choosing the prop already shown hides
  // it and shows it again, so it ends up visible.
  SetPropShown(this->propIndex, false);
  this->propIndex = propIndex;
  SetPropShown(propIndex, true);
}

void OutfitChanger::ChangeFaceMat(int healthState, int bossIndex) {
  OutfitManager* manager = Catalogue();
  if (!manager) return;
  faceState = healthState;
  std::shared_ptr<const platform::Texture> texture;
  // The boss index decides the source: with bossIndex 2 and healthState 1 this is face 1 of the
  // third boss outfit; with -1 BossOutfit gives nullptr and the fighter's own `outfitIndex` is
  // used.
  if (const Outfit* boss = manager->BossOutfit(bossIndex)) {
    texture = boss->Face(healthState);
    if (!texture)
      platform::Log::Write("OutfitChanger: boss outfit " + std::to_string(bossIndex) + " ('" + boss->name +
                           "') has no texture for face " + std::to_string(healthState));
  } else {
    texture = manager->GetFaceTextureByIndex(outfitIndex, healthState);
  }
  // Slot 1 keeps what ChangeOutfit (or, for a boss, the scene) gave it.
  if (texture) SetBodyTexture(0, texture);
}

void OutfitChanger::SetBodyTexture(std::size_t slot, const std::shared_ptr<const platform::Texture>& texture) {
  if (!bodyMesh) {
    platform::Log::Write("OutfitChanger on '" + Object().Name() + "' has no bodyMesh");
    return;
  }
  if (slot >= bodyMesh->MaterialCount()) {
    platform::Log::Write("OutfitChanger: bodyMesh of '" + Object().Name() + "' has no material slot " +
                         std::to_string(slot));
    return;
  }
  // GetMaterial makes this renderer's own copy, so the shared scene material stays as it was.
  bodyMesh->GetMaterial(slot).SetTexture(ShaderParams::Texture, texture);
}

void OutfitChanger::SetPropShown(int index, bool shown) {
  if (index < 0 || static_cast<std::size_t>(index) >= props.size()) {
    // A fighter without props gets here on each prop change, so only a bad index into a filled
    // list is logged.
    if (!props.empty())
      platform::Log::Write("OutfitChanger: prop " + std::to_string(index) + " is outside the " +
                           std::to_string(props.size()) + " props of '" + Object().Name() + "'");
    return;
  }
  if (auto* prop = props[static_cast<std::size_t>(index)].Get()) prop->SetActive(shown);
}

}  // namespace NALVEX::Gumbrawl
