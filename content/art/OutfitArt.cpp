#include "art/OutfitArt.h"

#include "art/PixelCanvas.h"

namespace NALVEX::Gumbrawl {

namespace {

using platform::Color32;

constexpr Color32 kEye{28, 22, 24, 255};
constexpr Color32 kGlint{255, 255, 255, 255};
constexpr Color32 kMouth{140, 52, 56, 255};
constexpr Color32 kDarkCircle{96, 52, 122, 255};
constexpr Color32 kBruise{120, 70, 140, 255};
constexpr Color32 kBlush{230, 120, 110, 255};
constexpr Color32 kBandAid{232, 196, 146, 255};
constexpr Color32 kBandAidPad{250, 236, 216, 255};
constexpr Color32 kHair{45, 30, 25, 255};

// Pixels of one texture unit of the old 32-pixel layout, which the fighter rig's uv split and
// the faces were laid out in.
constexpr float kUnit = OutfitArt::kSize / 32.f;

// Scales the colour and leaves alpha as it is. Fractions are cut off, so 255 at 0.7 gives 178. The
// factor should stay between 0 and 1, since a larger one could leave the range of a byte.
Color32 Darker(Color32 c, float f) {
  const auto d = [f](std::uint8_t v) { return static_cast<std::uint8_t>(v * f); };
  return {d(c.r), d(c.g), d(c.b), c.a};
}

// `over` a `share` of the way over `skin`, opaque: the body is drawn without blending, so
// marks on the skin are mixed here rather than left see-through.
Color32 OnSkin(Color32 skin, Color32 over, float share) {
  const auto m = [share](std::uint8_t a, std::uint8_t b) {
    return static_cast<std::uint8_t>(static_cast<float>(a) + (static_cast<float>(b) - a) * share + 0.5f);
  };
  return {m(skin.r, over.r), m(skin.g, over.g), m(skin.b, over.b), 255};
}

glm::vec2 At(float col, float row) { return {col * kUnit, row * kUnit}; }

void DrawTorso(PixelCanvas& c, const OutfitArt::Look& look) {
  const float top = OutfitArt::kFaceRow;
  const float w = OutfitArt::kSize;
  c.Rect(0, 0, OutfitArt::kSize, OutfitArt::kFaceRow, look.cloth);
  switch (look.pattern) {
    case OutfitData::Pattern::Belt:
      c.RoundedRect(At(0, 2.6f), At(32, 5.4f), kUnit * 0.6f, look.accent);
      // A buckle at the front (u = 0.5).
      c.RoundedRect(At(14.4f, 2.2f), At(17.6f, 5.8f), kUnit * 0.5f, Darker(look.accent, 0.6f));
      c.RoundedRect(At(15.1f, 3.0f), At(16.9f, 5.0f), kUnit * 0.3f, look.accent);
      break;
    case OutfitData::Pattern::Stripes:
      for (float x = 2.f; x < 32.f; x += 8.f) c.RoundedRect(At(x, -1), At(x + 2.4f, 17), kUnit * 0.4f, look.accent);
      break;
    case OutfitData::Pattern::Checks:
      for (int y = 0; y < 16; y += 4)
        for (int x = (y / 4 % 2) * 4; x < 32; x += 8)
          c.RoundedRect(At(static_cast<float>(x), static_cast<float>(y)), At(x + 4.f, y + 4.f), kUnit * 0.5f, look.accent);
      break;
    case OutfitData::Pattern::Sash: {  // the front is u = 0.5
      const glm::vec2 band[] = {At(9, 0), At(14, 0), At(22, 16), At(17, 16)};
      c.Polygon(band, look.accent);
      break;
    }
  }
  // A collar where the torso meets the neck, dipping to a V at the front, and side seams.
  c.Rect(0, static_cast<int>(top - 2 * kUnit), OutfitArt::kSize, OutfitArt::kFaceRow, Darker(look.cloth, 0.7f));
  const glm::vec2 vee[] = {At(13, 16), At(19, 16), At(16, 12.5f)};
  c.Polygon(vee, Darker(look.cloth, 0.7f));
  const glm::vec2 neck[] = {At(14, 16), At(18, 16), At(16, 13.6f)};
  c.Polygon(neck, look.skin);
  c.Line({w * 0.25f, 0.f}, {w * 0.25f, top}, kUnit * 0.35f, Darker(look.cloth, 0.82f));
  c.Line({w * 0.75f, 0.f}, {w * 0.75f, top}, kUnit * 0.35f, Darker(look.cloth, 0.82f));
}

void DrawHead(PixelCanvas& c, const OutfitArt::Look& look, int faceState) {
  const float base = 16.f;  // head rows in units of the 32-pixel layout, face around col 16
  const auto at = [&](float col, float row) { return At(col, base + row); };
  c.Rect(0, OutfitArt::kFaceRow, OutfitArt::kSize, OutfitArt::kSize, look.skin);
  // Ears on the sides (u = 0.25 and 0.75), then hair on the crown and the back with a soft
  // fringe over the forehead.
  for (const float col : {8.f, 24.f}) {
    c.Disc(at(col, 7.5f), kUnit * 1.7f, Darker(look.skin, 0.9f));
    c.Disc(at(col, 7.5f), kUnit * 0.9f, Darker(look.skin, 0.78f));
  }
  c.Rect(0, static_cast<int>((base + 11.6f) * kUnit), OutfitArt::kSize, OutfitArt::kSize, kHair);
  c.RoundedRect(at(-2, 5.f), at(6.5f, 14), kUnit * 2.f, kHair);
  c.RoundedRect(at(25.5f, 5.f), at(34, 14), kUnit * 2.f, kHair);
  for (int k = 0; k < 5; ++k) c.Disc(at(10.5f + k * 2.75f, 11.7f), kUnit * 1.6f, kHair);
  // Brows, eyes with a glint, a nose and a smile around u = 0.5 (col 16).
  const Color32 brow = Darker(kHair, 0.8f);
  c.Line(at(11.6f, 10.f), at(14.2f, 10.4f), kUnit * 0.75f, brow);
  c.Line(at(17.8f, 10.4f), at(20.4f, 10.f), kUnit * 0.75f, brow);
  if (faceState >= 1) {  // dark circles under both eyes
    c.Disc(at(13.f, 8.f), kUnit * 1.55f, OnSkin(look.skin, kDarkCircle, 0.75f));
    c.Disc(at(19.f, 8.f), kUnit * 1.55f, OnSkin(look.skin, kDarkCircle, 0.75f));
  }
  for (const float col : {13.f, 19.f}) {
    c.Disc(at(col, 8.7f), kUnit * 0.95f, kEye);
    c.Disc(at(col + 0.35f, 9.1f), kUnit * 0.3f, kGlint);
  }
  c.Disc(at(16.f, 7.1f), kUnit * 0.55f, Darker(look.skin, 0.85f));
  c.Line(at(14.2f, 5.7f), at(16.f, 5.f), kUnit * 0.6f, kMouth);
  c.Line(at(16.f, 5.f), at(17.8f, 5.7f), kUnit * 0.6f, kMouth);
  // Cheeks.
  c.Disc(at(11.4f, 6.4f), kUnit * 1.f, OnSkin(look.skin, kBlush, 0.22f));
  c.Disc(at(20.6f, 6.4f), kUnit * 1.f, OnSkin(look.skin, kBlush, 0.22f));
  if (faceState >= 2) {  // a band-aid across the cheek and a bruise above the brow
    const glm::vec2 strip[] = {at(17.2f, 5.0f), at(23.2f, 6.6f), at(22.7f, 8.3f), at(16.7f, 6.7f)};
    c.Polygon(strip, kBandAid);
    const glm::vec2 pad[] = {at(19.1f, 5.5f), at(21.1f, 6.0f), at(20.6f, 7.7f), at(18.6f, 7.2f)};
    c.Polygon(pad, kBandAidPad);
    c.Disc(at(12.2f, 10.9f), kUnit * 1.2f, OnSkin(look.skin, kBruise, 0.7f));
  }
}

}  // namespace

const std::vector<OutfitArt::Look>& OutfitArt::CatalogueLooks() { return OutfitData::Embedded().catalogue; }

std::shared_ptr<const platform::Texture> OutfitArt::Texture(const Look& look, int faceState) {
  // Painted when first drawn: the catalogue is dozens of textures, and a headless run or a
  // screen showing a few outfits needs none or some of them.
  return platform::Texture::Deferred(look.name + "/" + std::to_string(faceState), kSize, kSize, {},
                                     [look, faceState] {
                                       PixelCanvas canvas(kSize, kSize);
                                       DrawTorso(canvas, look);
                                       DrawHead(canvas, look, faceState);
                                       return canvas.Pixels();
                                     });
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
