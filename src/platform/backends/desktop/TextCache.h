#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

#include <glm/vec2.hpp>

namespace platform {

/// Text labels turned into GL textures through SDL2_ttf, cached by string, font, pixel size,
/// wrap width and line alignment. Glyphs are white (the label's colour tints them at draw
/// time), so one texture serves every colour and fade. An entry not drawn for kKeepFrames
/// frames is freed. Fonts are TrueType files of a folder, loaded at run time. Lives inside
/// one GL context.
class TextCache {
 public:
  struct Def {
    /// Where the fonts are (the fonts-dejavu-core package puts DejaVu here).
    std::filesystem::path fontFolder = "/usr/share/fonts/truetype/dejavu";
    /// The font of labels that name none (or one that is not in the folder), without ".ttf".
    std::string defaultFont = "DejaVuSans";
  };
  /// Frames an unused texture is kept (damage numbers change every few frames).
  static constexpr int kKeepFrames = 120;
  /// Pixel sizes are kept within these bounds.
  static constexpr int kMinPixelSize = 4;
  static constexpr int kMaxPixelSize = 256;
  static constexpr int kMaxOutline = 16;

  /// How the lines of a block sit against one another.
  enum class LineAlign { Left, Center, Right };

  /// A rasterised block of text: its texture (top row at v = 0) and size in pixels.
  struct Block {
    unsigned texture = 0;
    glm::ivec2 size{0};
    std::uint64_t lastUsed = 0;
  };

  /// Opens the font library and the default font; nullptr with `error` naming the missing
  /// font file (and the package that has it) when it cannot.
  static std::unique_ptr<TextCache> Create(const Def& def, std::string& error);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  /// The block for `text` in `font` (empty: the default) at `pixelSize`, lines wrapped at
  /// `wrapWidth` pixels (0: only at line breaks); nullptr for empty text or a font failure
  /// (logged once). Valid until the next EndFrame. With `outline` pixels the glyphs get a
  /// black outline that wide, baked into the block (it grows by twice that): tinted, the
  /// glyphs take the colour and the outline stays black, and a fade fades both as one.
  const Block* Get(std::string_view text, std::string_view font, int pixelSize, int wrapWidth, LineAlign align,
                   int outline = 0);
  /// The size in pixels of the block Get would make, without making it (no GL needed);
  /// {0, 0} for empty text or a font failure.
  glm::ivec2 Measure(std::string_view text, std::string_view font, int pixelSize, int wrapWidth, int outline = 0);
  /// The largest pixel size from `largest` down to `smallest` (in steps of two) at which
  /// `text`, wrapped at `wrapWidth` pixels, has no more lines than at `smallest`; remembered.
  int FitPixelSize(std::string_view text, std::string_view font, int largest, int smallest, int wrapWidth);
  /// Advances the frame counter and frees blocks unused for kKeepFrames frames.
  void EndFrame();

  std::size_t BlockCount() const { return blocks.size(); }
  /// Blocks rasterised since this cache was made.
  std::uint64_t Rasterized() const { return rasterized; }

 private:
  explicit TextCache(const Def& def);
  void* FontFor(std::string_view font, int pixelSize);  // TTF_Font*
  std::filesystem::path FontFile(std::string_view font);

  Def def;
  std::map<std::pair<std::string, int>, void*> fonts;
  std::unordered_map<std::string, Block> blocks;
  std::unordered_map<std::string, int> fitted;
  std::set<std::string> reported;
  std::uint64_t frame = 1;
  std::uint64_t rasterized = 0;
  bool libraryOpen = false;
};

}  // namespace platform
