// The wardrobe's stored ownership lists ("UnlockedOutfits", "UnlockedProps"): any stored texts
// (the input, split at its first NUL) read as at least one entry per tile with item 0 owned,
// and what the wardrobe writes back reads again as the same lists.
#include <memory>
#include <string>
#include <vector>

#include "FuzzHarnesses.h"
#include "match/PlayerPrefsKey.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/storage/Settings.h"
#include "wardrobe/CharacterSelection.h"

namespace gumbrawl_fuzz {

namespace {

using NALVEX::Gumbrawl::CharacterSelection;
using NALVEX::Gumbrawl::PlayerPrefsKey;

constexpr const char* kHarness = "flag_lists";
constexpr int kOutfitTiles = 14;
constexpr int kPropTiles = 11;

// A wardrobe with its tiles' icons and nothing else, after its first frame.
CharacterSelection& Wardrobe(platform::Engine& engine) {
  CharacterSelection* wardrobe = nullptr;
  engine.LoadScene("Fuzz", [&](platform::Scene& scene) {
    auto& w = scene.CreateObject("CharacterSelection").AddComponent<CharacterSelection>();
    for (int i = 0; i < kOutfitTiles; ++i) w.item_Outfits.push_back("outfit-" + std::to_string(i));
    for (int i = 0; i < kPropTiles; ++i) w.item_Props.push_back("prop-" + std::to_string(i));
    wardrobe = &w;
  });
  engine.Frame(1.0 / 60.0);
  return *wardrobe;
}

void CheckList(const std::vector<int>& flags, std::size_t tiles, const char* key) {
  if (flags.size() < tiles)
    FuzzHarnesses::Broken(kHarness, std::string(key) + " read as " + std::to_string(flags.size()) + " entries");
  if (flags[0] != 1) FuzzHarnesses::Broken(kHarness, std::string(key) + " does not own item 0");
}

}  // namespace

int FuzzFlagLists(const std::uint8_t* data, std::size_t size) {
  FuzzHarnesses::QuietLog();
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::size_t nul = text.find('\0');
  platform::Engine engine(platform::Engine::Def{.settings = platform::Settings::InMemory()});
  platform::Settings& store = engine.GetSettings();
  store.SetString(PlayerPrefsKey::UnlockedOutfits, text.substr(0, nul));
  if (nul != std::string::npos) store.SetString(PlayerPrefsKey::UnlockedProps, text.substr(nul + 1));

  CharacterSelection& first = Wardrobe(engine);
  const std::vector<int> outfits = first.AllOutfits();
  const std::vector<int> props = first.AllProps();
  CheckList(outfits, kOutfitTiles, PlayerPrefsKey::UnlockedOutfits);
  CheckList(props, kPropTiles, PlayerPrefsKey::UnlockedProps);

  first.SaveItemsData();
  const CharacterSelection& again = Wardrobe(engine);
  if (again.AllOutfits() != outfits || again.AllProps() != props)
    FuzzHarnesses::Broken(kHarness, "the lists written back read differently: \"" +
                                        store.GetString(PlayerPrefsKey::UnlockedOutfits, "") + "\"");
  return 0;
}

}  // namespace gumbrawl_fuzz
