/*
 * Holds the scene's outfits and answers lookups by index. The manager publishes itself through
 * `instance` on creation, so callers need that to have happened before they ask. Both texture
 * lookups share one path that checks the outfit index, then the face, and logs which of the two
 * failed.
 */
#include "wardrobe/OutfitManager.h"

#include <string>

#include "platform/core/Log.h"

namespace NALVEX::Gumbrawl {

void OutfitManager::OnCreate() { instance = this; }

bool OutfitManager::HasOutfit(int outfitIndex) const {
  return outfitIndex >= 0 && static_cast<std::size_t>(outfitIndex) < allOutfits.size();
}

std::shared_ptr<const platform::Texture> OutfitManager::GetOutfitByIndex(int outfitIndex) const {
  // Going through face 0 gives unhurt lookups the same range check and log lines.
  return GetFaceTextureByIndex(outfitIndex, 0);
}

std::shared_ptr<const platform::Texture> OutfitManager::GetFaceTextureByIndex(int outfitIndex,
                                                                              int stateIndex) const {
  if (!HasOutfit(outfitIndex)) {
    platform::Log::Write("OutfitManager: outfit " + std::to_string(outfitIndex) + " is outside the " +
                         std::to_string(allOutfits.size()) + " outfits of allOutfits");
    return nullptr;
  }
  const Outfit& outfit = allOutfits[static_cast<std::size_t>(outfitIndex)];
  auto texture = outfit.Face(stateIndex);
  if (!texture)
    platform::Log::Write("OutfitManager: outfit " + std::to_string(outfitIndex) + " ('" + outfit.name +
                         "') has no texture for face " + std::to_string(stateIndex));
  return texture;
}

const Outfit* OutfitManager::BossOutfit(int bossIndex) const {
  // The pointers lead to members of this manager, so they are valid only as long as it lives.
  switch (bossIndex) {
    case 0: return &jiaoShen;
    case 1: return &bruise;
    case 2: return &sultan;
    case 3: return &bob;
    default: return nullptr;
  }
}

}  // namespace NALVEX::Gumbrawl
