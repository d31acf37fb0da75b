#pragma once
#include <memory>
#include <string>
#include <vector>

#include "data/OutfitData.h"
#include "platform/render/Texture.h"
#include "wardrobe/Outfit.h"

namespace NALVEX::Gumbrawl {

/// The fighters' costumes drawn from content/data/outfits.json: the outfit catalogue and the four
/// boss outfits, each with its three faces (0 unhurt, 1 dark circles, 2 band-aid). Catalogue and
/// bosses are drawn once per process; their textures are shared by every scene. Should the
/// embedded file not read, there are no outfits (the game scene refuses to build before it asks).
///
/// Texture layout, shared with the fighter rig: kSize × kSize pixels; rows below kFaceRow
/// (v 0..0.5) dress the torso, rows from kFaceRow up (v 0.5..1) are the head, with the face
/// centred on u = 0.5.
class OutfitArt {
 public:
  /// Sharp at the wardrobe's close-up, where the head fills a good part of the screen.
  static constexpr int kSize = 128;
  static constexpr int kFaceRow = kSize / 2;
  /// Outfits in the catalogue: one per entry of the stored "UnlockedOutfits" list.
  static constexpr int kCatalogueSize = OutfitData::kCatalogueSize;

  using Look = OutfitData::Look;

  /// The catalogue, in the wardrobe's order.
  static std::vector<Outfit> Catalogue();
  /// The boss outfit for boss index 0..3 (jiaoShen, bruise, sultan, bob); others clamp into 0..3.
  /// An outfit without textures when there are none.
  static Outfit Boss(int bossIndex);
  /// The looks behind Catalogue(), for icons and tests.
  static const std::vector<Look>& CatalogueLooks();
  /// The three faces of `look` as textures named "<name>/0".."<name>/2".
  static Outfit Make(const Look& look);
  /// One texture of `look` with face `faceState` (0, 1 or 2).
  static std::shared_ptr<const platform::Texture> Texture(const Look& look, int faceState);
};

}  // namespace NALVEX::Gumbrawl
