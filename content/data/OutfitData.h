#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "data/LevelData.h"
#include "platform/core/Color32.h"

namespace NALVEX::Gumbrawl {

/// The costumes as content/data/outfits.json describes them: the wardrobe's catalogue and the
/// bosses' outfits, each a name, the cloth, accent and skin colours ([r, g, b]) and the pattern
/// the accent draws on the torso. Everything is checked when it is read; a document that breaks a
/// rule gives no outfits and one message naming the file and the field, as in
///   outfits.json: outfits[3].cloth: expected three integers 0..255
class OutfitData {
 public:
  /// The name the outfits are embedded and reported under.
  static constexpr const char* kFileName = "outfits.json";
  /// One outfit per wardrobe tile and per entry of the stored "UnlockedOutfits" list.
  static constexpr int kCatalogueSize = 14;
  /// One outfit per boss index a level may name.
  static constexpr int kBossCount = LevelData::kBossCount;

  enum class Pattern {
    Belt,     // a band low on the torso
    Stripes,  // stripes down the sides
    Checks,
    Sash,  // across the chest
  };

  /// How one costume looks. Names are unique across catalogue and bosses: they name the textures.
  struct Look {
    std::string name;
    platform::Color32 cloth;
    platform::Color32 accent;
    platform::Color32 skin;
    Pattern pattern = Pattern::Belt;
  };
  /// The outfits, or none and the message naming the file and the field at fault.
  struct Result {
    /// kCatalogueSize looks, in the wardrobe's order.
    std::vector<Look> catalogue;
    /// kBossCount looks, by boss index.
    std::vector<Look> bosses;
    std::string error;
    bool Ok() const { return error.empty(); }
  };

  /// Reads and checks `text` as the contents of `fileName` (named in messages).
  static Result Parse(std::string_view text, std::string_view fileName = kFileName);
  /// The outfits built into the game (content/data/outfits.json as it was at build time), read
  /// once: the bytes cannot change while the program runs.
  static const Result& Embedded();
};

}  // namespace NALVEX::Gumbrawl
