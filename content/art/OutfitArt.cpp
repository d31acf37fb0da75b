/*
 * Paints the fighters' outfit textures pixel by pixel from the looks in the embedded outfit data.
 * The rows below kFaceRow hold the torso with its pattern, and those from there up hold the head.
 * An outfit is a set of three textures that differ only in how battered the face is. The catalogue
 * and boss outfits are each painted once, on first use, and later calls hand out copies that share
 * those textures.
 */
#include "art/OutfitArt.h"

#include "art/PixelCanvas.h"

namespace NALVEX::Gumbrawl {

namespace {

using platform::Color32;

constexpr Color32 kEye{25, 20, 20, 255};
constexpr Color32 kMouth{150, 60, 60, 255};
constexpr Color32 kDarkCircle{95, 50, 120, 255};
constexpr Color32 kBandAid{235, 200, 150, 255};
constexpr Color32 kBandAidPad{250, 235, 215, 255};
constexpr Color32 kHair{45, 30, 25, 255};

// Scales the colour and leaves alpha as it is. Fractions are cut off, so 255 at 0.7 gives 178. The
// factor should stay between 0 and 1, since a larger one could leave the range of a byte.
Color32 Darker(Color32 c, float f) {
  const auto d = [f](std::uint8_t v) { return static_cast<std::uint8_t>(v * f); };
  return {d(c.r), d(c.g), d(c.b), c.a};
}

void DrawTorso(PixelCanvas& c, const OutfitArt::Look& look) {
  const int top = OutfitArt::kFaceRow;
  // The cloth goes on first, the pattern over it and the collar last, because later rectangles
  // cover earlier ones.
  c.Rect(0, 0, OutfitArt::kSize, top, look.cloth);
  switch (look.pattern) {
    case OutfitData::Pattern::Belt:
      c.Rect(0, 3, OutfitArt::kSize, 5, look.accent);
      break;
    case OutfitData::Pattern::Stripes:
      for (int x = 2; x < OutfitArt::kSize; x += 8) c.Rect(x, 0, x + 2, top, look.accent);
      break;
    case OutfitData::Pattern::Checks:
      // Every second band of four rows starts four columns further in, which offsets the squares:
      // row 0 begins at column 0, row 4 at column 4.
      for (int y = 0; y < top; y += 4)
        for (int x = (y / 4 % 2) * 4; x < OutfitArt::kSize; x += 8) c.Rect(x, y, x + 4, y + 4, look.accent);
      break;
    case OutfitData::Pattern::Sash:  // the front is u = 0.5
      // Four columns wide and one column further right every two rows: row 0 covers columns 10 to
      // 13, row 10 covers 15 to 18.
      for (int y = 0; y < top; ++y) c.Rect(10 + y / 2, y, 14 + y / 2, y + 1, look.accent);
      break;
  }
  // A collar where the torso meets the neck.
  c.Rect(0, top - 2, OutfitArt::kSize, top, Darker(look.cloth, 0.7f));
}

void DrawHead(PixelCanvas& c, const OutfitArt::Look& look, int faceState) {
  const int base = OutfitArt::kFaceRow;
  // Skin covers the whole head first; hair and features are laid over it, so this has to stay the
  // first step.
  c.Rect(0, base, OutfitArt::kSize, OutfitArt::kSize, look.skin);
  // Hair on the crown and the back of the head (the face is cols 10..22).
  c.Rect(0, base + 12, OutfitArt::kSize, OutfitArt::kSize, kHair);
  c.Rect(0, base + 6, 8, base + 12, kHair);
  c.Rect(24, base + 6, OutfitArt::kSize, base + 12, kHair);
  // Eyes, brows and mouth around u = 0.5 (col 16).
  c.Rect(12, base + 9, 14, base + 10, kEye);
  c.Rect(18, base + 9, 20, base + 10, kEye);
  c.Rect(12, base + 11, 14, base + 12, Darker(kHair, 0.8f));
  c.Rect(18, base + 11, 20, base + 12, Darker(kHair, 0.8f));
  c.Rect(14, base + 5, 18, base + 6, kMouth);
  // The damage adds up: state 1 has the circles alone, state 2 has them and everything below, and
  // state 0 stays unmarked.
  if (faceState >= 1) {  // dark circles under both eyes
    c.Rect(11, base + 8, 15, base + 9, kDarkCircle);
    c.Rect(17, base + 8, 21, base + 9, kDarkCircle);
  }
  if (faceState >= 2) {  // a band-aid across the cheek and a bruise above the brow
    c.Rect(17, base + 6, 23, base + 8, kBandAid);
    c.Rect(19, base + 6, 21, base + 8, kBandAidPad);
    // This row already holds hair, so the bruise shows only because it is painted after it.
    c.Rect(11, base + 12, 14, base + 13, kDarkCircle);
  }
}

}  // namespace

const std::vector<OutfitArt::Look>& OutfitArt::CatalogueLooks() { return OutfitData::Embedded().catalogue; }

std::shared_ptr<const platform::Texture> OutfitArt::Texture(const Look& look, int faceState) {
  PixelCanvas canvas(kSize, kSize);
  DrawTorso(canvas, look);
  DrawHead(canvas, look, faceState);
  return canvas.ToTexture(look.name + "/" + std::to_string(faceState));
}

// A texture's position in the list is its face state, so the order from 0 to 2 has to be kept.
Outfit OutfitArt::Make(const Look& look) {
  Outfit outfit;
  outfit.name = look.name;
  for (int face = 0; face < 3; ++face) outfit.outfits.push_back(Texture(look, face));
  return outfit;
}

std::vector<Outfit> OutfitArt::Catalogue() {
  // Textures are immutable and shared, so every scene can wear the same ones.
  static const std::vector<Outfit> catalogue = [] {
    std::vector<Outfit> out;
    for (const Look& look : CatalogueLooks()) out.push_back(Make(look));
    return out;
  }();
  return catalogue;
}

// An index out of range picks the nearest boss: with four bosses, -1 gives the first and 9 the
// last. If the data lists no bosses, the result is an empty outfit without textures.
Outfit OutfitArt::Boss(int bossIndex) {
  static const std::vector<Outfit> made = [] {
    std::vector<Outfit> out;
    for (const Look& look : OutfitData::Embedded().bosses) out.push_back(Make(look));
    return out;
  }();
  if (made.empty()) return {};
  const int last = static_cast<int>(made.size()) - 1;
  return made[static_cast<std::size_t>(bossIndex < 0 ? 0 : (bossIndex > last ? last : bossIndex))];
}

}  // namespace NALVEX::Gumbrawl
