#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Texture.h"

namespace NALVEX::Gumbrawl {

/// One costume as a set of body textures, by face index: 0 the unhurt fighter, 1 the dark
/// circle, 2 the band-aid. Outfits that enemies wear need all three; one worn only by the
/// player needs index 0 only. Authored content, kept outside every scene.
class Outfit {
 public:
  /// For log lines.
  std::string name;
  std::vector<std::shared_ptr<const platform::Texture>> outfits;

  /// Face index 0, the unhurt costume; nullptr if the outfit has no texture.
  std::shared_ptr<const platform::Texture> DefaultOutfit() const;
  /// The texture for face `stateIndex`; nullptr if the outfit has none there.
  std::shared_ptr<const platform::Texture> Face(int stateIndex) const;
};

}  // namespace NALVEX::Gumbrawl
