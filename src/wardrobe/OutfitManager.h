#pragma once
#include <memory>
#include <vector>

#include "platform/render/Texture.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "wardrobe/Outfit.h"

namespace NALVEX::Gumbrawl {

/// The outfit catalogue of the scene: the outfits the player can wear and ordinary enemies are
/// dressed in at random, plus the four boss outfits. An outfit index anywhere in the game
/// (stored "OutfitIndex", wardrobe tiles, `OutfitChanger::outfitIndex`) is a position in
/// `allOutfits`. Lookups outside the catalogue give nullptr and a log line, never a read
/// out of range.
class OutfitManager : public platform::Component {
 public:
  /// The catalogue of the running scene, set when it is created; empty once destroyed.
  static inline platform::Ref<OutfitManager> instance;

  std::vector<Outfit> allOutfits;
  /// Boss outfits for boss indices 0, 1, 2 and 3.
  Outfit jiaoShen;
  Outfit bruise;
  Outfit sultan;
  Outfit bob;

  OutfitManager() = default;

  /// The unhurt texture of outfit `outfitIndex`.
  std::shared_ptr<const platform::Texture> GetOutfitByIndex(int outfitIndex) const;
  /// The texture of outfit `outfitIndex` for face `stateIndex` (0 unhurt, 1 dark circle, 2 band-aid).
  std::shared_ptr<const platform::Texture> GetFaceTextureByIndex(int outfitIndex, int stateIndex) const;
  /// The boss outfit for `bossIndex` 0..3; nullptr for any other value.
  const Outfit* BossOutfit(int bossIndex) const;
  /// Whether `outfitIndex` is a position in `allOutfits`.
  bool HasOutfit(int outfitIndex) const;

 protected:
  void OnCreate() override;
};

}  // namespace NALVEX::Gumbrawl
