/*
 * Looks up a costume's textures by face index, checking the bounds first so that a missing face
 * gives nullptr.
 */
#include "wardrobe/Outfit.h"

namespace NALVEX::Gumbrawl {

std::shared_ptr<const platform::Texture> Outfit::DefaultOutfit() const { return Face(0); }

std::shared_ptr<const platform::Texture> Outfit::Face(int stateIndex) const {
  if (stateIndex < 0 || static_cast<std::size_t>(stateIndex) >= outfits.size()) return nullptr;
  return outfits[static_cast<std::size_t>(stateIndex)];
}

}  // namespace NALVEX::Gumbrawl
