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

constexpr Color32 kSkins[] = {{236, 190, 150, 255}, {198, 140, 100, 255}, {140, 95, 65, 255}, {250, 214, 180, 255}};

Color32 Darker(Color32 c, float f) {
  const auto d = [f](std::uint8_t v) { return static_cast<std::uint8_t>(v * f); };
  return {d(c.r), d(c.g), d(c.b), c.a};
}

void DrawTorso(PixelCanvas& c, const OutfitArt::Look& look) {
  const int top = OutfitArt::kFaceRow;
  c.Rect(0, 0, OutfitArt::kSize, top, look.cloth);
  switch (look.pattern) {
    case 0:  // a belt low on the torso
      c.Rect(0, 3, OutfitArt::kSize, 5, look.accent);
      break;
    case 1:  // stripes down the sides
      for (int x = 2; x < OutfitArt::kSize; x += 8) c.Rect(x, 0, x + 2, top, look.accent);
      break;
    case 2:  // checks
      for (int y = 0; y < top; y += 4)
        for (int x = (y / 4 % 2) * 4; x < OutfitArt::kSize; x += 8) c.Rect(x, y, x + 4, y + 4, look.accent);
      break;
    default:  // a sash across the chest (the front is u = 0.5)
      for (int y = 0; y < top; ++y) c.Rect(10 + y / 2, y, 14 + y / 2, y + 1, look.accent);
      break;
  }
  // A collar where the torso meets the neck.
  c.Rect(0, top - 2, OutfitArt::kSize, top, Darker(look.cloth, 0.7f));
}

void DrawHead(PixelCanvas& c, const OutfitArt::Look& look, int faceState) {
  const int base = OutfitArt::kFaceRow;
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
  if (faceState >= 1) {  // dark circles under both eyes
    c.Rect(11, base + 8, 15, base + 9, kDarkCircle);
    c.Rect(17, base + 8, 21, base + 9, kDarkCircle);
  }
  if (faceState >= 2) {  // a band-aid across the cheek and a bruise above the brow
    c.Rect(17, base + 6, 23, base + 8, kBandAid);
    c.Rect(19, base + 6, 21, base + 8, kBandAidPad);
    c.Rect(11, base + 12, 14, base + 13, kDarkCircle);
  }
}

}  // namespace

const std::vector<OutfitArt::Look>& OutfitArt::CatalogueLooks() {
  static const std::vector<Look> looks = [] {
    struct Entry {
      const char* name;
      Color32 cloth, accent;
      int pattern;
    };
    const Entry entries[kCatalogueSize] = {
        {"Blue Gi", {40, 90, 200, 255}, {240, 240, 240, 255}, 0},
        {"Red Hoodie", {200, 40, 40, 255}, {30, 30, 30, 255}, 1},
        {"Green Tracksuit", {40, 150, 70, 255}, {245, 245, 245, 255}, 1},
        {"Yellow Tee", {240, 200, 40, 255}, {60, 60, 200, 255}, 0},
        {"Purple Robe", {120, 50, 160, 255}, {230, 190, 60, 255}, 3},
        {"Orange Vest", {240, 120, 30, 255}, {110, 110, 110, 255}, 2},
        {"Black Tank", {30, 30, 35, 255}, {200, 30, 30, 255}, 0},
        {"White Shirt", {235, 235, 235, 255}, {30, 40, 90, 255}, 3},
        {"Camo", {90, 110, 60, 255}, {60, 70, 40, 255}, 2},
        {"Pink Jersey", {240, 110, 170, 255}, {255, 255, 255, 255}, 1},
        {"Teal Jacket", {30, 150, 160, 255}, {20, 60, 70, 255}, 0},
        {"Brown Leather", {110, 70, 40, 255}, {200, 160, 90, 255}, 3},
        {"Grey Suit", {120, 120, 130, 255}, {180, 30, 40, 255}, 3},
        {"Gold Champion", {220, 180, 60, 255}, {140, 20, 30, 255}, 2},
    };
    std::vector<Look> out;
    for (int i = 0; i < kCatalogueSize; ++i)
      out.push_back({entries[i].name, entries[i].cloth, entries[i].accent, kSkins[i % 4], entries[i].pattern});
    return out;
  }();
  return looks;
}

std::shared_ptr<const platform::Texture> OutfitArt::Texture(const Look& look, int faceState) {
  PixelCanvas canvas(kSize, kSize);
  DrawTorso(canvas, look);
  DrawHead(canvas, look, faceState);
  return canvas.ToTexture(look.name + "/" + std::to_string(faceState));
}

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

Outfit OutfitArt::Boss(int bossIndex) {
  static const Look bosses[] = {
      {"Boss jiaoShen", {140, 20, 30, 255}, {230, 180, 50, 255}, {236, 190, 150, 255}, 3},
      {"Boss bruise", {70, 40, 110, 255}, {20, 20, 20, 255}, {200, 160, 170, 255}, 2},
      {"Boss sultan", {245, 240, 225, 255}, {210, 160, 40, 255}, {170, 115, 75, 255}, 3},
      {"Boss bob", {60, 120, 60, 255}, {40, 70, 140, 255}, {250, 214, 180, 255}, 0},
  };
  static const std::vector<Outfit> made = [] {
    std::vector<Outfit> out;
    for (const Look& look : bosses) out.push_back(Make(look));
    return out;
  }();
  return made[static_cast<std::size_t>(bossIndex < 0 ? 0 : (bossIndex > 3 ? 3 : bossIndex))];
}

}  // namespace NALVEX::Gumbrawl
