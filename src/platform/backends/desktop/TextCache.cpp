/*
 * Rasterises strings on the CPU, uploads them as textures and keeps them while they are in use.
 * Get builds a key from its arguments and returns the stored block, or finds a font through
 * FontFor, renders, packs the rows, lays glyphs over an outline if asked, and uploads. Measure and
 * FitPixelSize share the font and render steps but touch no texture. EndFrame, meant to run once
 * per frame, advances the counter that Get stamps on blocks and frees the stale ones. Opened fonts
 * stay until the destructor, and one set of reported keys keeps failures from being logged
 * repeatedly.
 */
#include "platform/backends/desktop/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/backends/desktop/GpuResources.h"
#include "platform/core/Log.h"

namespace platform {

TextCache::TextCache(const Def& def) : def(def) {}

std::unique_ptr<TextCache> TextCache::Create(const Def& def, std::string& error) {
  // Made first so that each early return below cleans up through the destructor, which calls
  // TTF_Quit only once `libraryOpen` is set.
  std::unique_ptr<TextCache> cache(new TextCache(def));
  if (TTF_Init() != 0) {
    error = std::string("cannot start the font library (") + TTF_GetError() + ")";
    return nullptr;
  }
  cache->libraryOpen = true;
  const std::filesystem::path file = def.fontFolder / (def.defaultFont + ".ttf");
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    error = "the font '" + file.string() + "' is missing (install the fonts-dejavu-core package)";
    return nullptr;
  }
  // The empty name resolves to the default font; the size 16 opened here stays in `fonts` for
  // later use.
  if (!cache->FontFor("", 16)) {
    error = "cannot open the font '" + file.string() + "' (" + TTF_GetError() + ")";
    return nullptr;
  }
  return cache;
}

// Fonts must be closed before TTF_Quit. Null entries are fonts that failed to open.
TextCache::~TextCache() {
  for (auto& [key, block] : blocks) GpuResources::Free(block.texture);
  for (auto& [key, font] : fonts)
    if (font) TTF_CloseFont(static_cast<TTF_Font*>(font));
  if (libraryOpen) TTF_Quit();
}

std::filesystem::path TextCache::FontFile(std::string_view font) {
  const std::filesystem::path fallback = def.fontFolder / (def.defaultFont + ".ttf");
  if (font.empty()) return fallback;
  std::filesystem::path named = def.fontFolder / (std::string(font) + ".ttf");
  std::error_code ec;
  if (std::filesystem::is_regular_file(named, ec)) return named;
  // The insert succeeds only the first time, so a missing font is logged once though the fallback
  // is used on each call.
  if (reported.insert("font:" + std::string(font)).second)
    Log::Write("TextCache: no font '" + std::string(font) + "' in '" + def.fontFolder.string() + "'; using " +
               def.defaultFont);
  return fallback;
}

// Keyed by the resolved file, not the name asked for, so a missing font and the default share one
// entry per size. The cache owns the returned font.
void* TextCache::FontFor(std::string_view font, int pixelSize) {
  const std::string file = FontFile(font).string();
  auto key = std::make_pair(file, pixelSize);
  auto it = fonts.find(key);
  if (it != fonts.end()) return it->second;
  // A font that fails to open is remembered as null, so it is not retried every frame.
  TTF_Font* opened = TTF_OpenFont(file.c_str(), pixelSize);
  if (!opened && reported.insert("open:" + file).second)
    Log::Write("TextCache: cannot open the font '" + file + "': " + TTF_GetError());
  fonts.emplace(key, opened);
  return opened;
}

namespace {

// Rows of a surface may be padded; the texture wants them packed.
std::vector<std::uint8_t> Packed(SDL_Surface* rgba) {
  // Expects four bytes per pixel, as Render produces. For a width of 3 and a pitch of 16, row 1 is
  // read from byte 16 but written at byte 12.
  std::vector<std::uint8_t> packed(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h) * 4);
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y)
    std::copy_n(static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch,
                static_cast<std::size_t>(rgba->w) * 4, packed.begin() + static_cast<std::ptrdiff_t>(y) * rgba->w * 4);
  SDL_UnlockSurface(rgba);
  return packed;
}

// The font object is shared through the cache, so its outline is set back to 0 before returning,
// even when rendering failed. The caller frees the surface; null means the rendering or the
// conversion failed.
SDL_Surface* Render(TTF_Font* ttf, const std::string& text, int wrapWidth, int outline) {
  TTF_SetFontOutline(ttf, outline);
  SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(ttf, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                         static_cast<Uint32>(wrapWidth));
  TTF_SetFontOutline(ttf, 0);
  if (!rendered) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(rendered);
  return rgba;
}

// The white glyphs laid over the black outlined ones (which SDL_ttf draws `outline` pixels
// further out on every side), in straight alpha.
void LayOver(std::vector<std::uint8_t>& outlined, glm::ivec2 size, const std::vector<std::uint8_t>& glyphs,
             glm::ivec2 glyphSize, int outline) {
  // Blackens the outline's colour but leaves its alpha, which the blend below needs.
  for (std::size_t i = 0; i < outlined.size(); i += 4) outlined[i] = outlined[i + 1] = outlined[i + 2] = 0;
  for (int y = 0; y < glyphSize.y && y + outline < size.y; ++y)
    for (int x = 0; x < glyphSize.x && x + outline < size.x; ++x) {
      const float fill = static_cast<float>(glyphs[static_cast<std::size_t>(y * glyphSize.x + x) * 4 + 3]) / 255.f;
      std::uint8_t* p = &outlined[static_cast<std::size_t>((y + outline) * size.x + x + outline) * 4];
      const float under = static_cast<float>(p[3]) / 255.f;
      // Standard "over" blending of white on black. A glyph alpha of 128 over a solid outline
      // gives grey 128 at alpha 255; over nothing it gives white at alpha 128. The test on `a`
      // avoids dividing 0 by 0.
      const float a = fill + under * (1.f - fill);
      const auto grey = static_cast<std::uint8_t>(a > 0.f ? std::lround(255.f * fill / a) : 0);
      p[0] = p[1] = p[2] = grey;
      p[3] = static_cast<std::uint8_t>(std::lround(a * 255.f));
    }
}

}  // namespace

const TextCache::Block* TextCache::Get(std::string_view text, std::string_view font, int pixelSize, int wrapWidth,
                                       LineAlign align, int outline) {
  if (text.empty()) return nullptr;
  // Clamped before the key is built, so sizes 300 and 256 share one block.
  pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
  wrapWidth = std::max(wrapWidth, 0);
  outline = std::clamp(outline, 0, kMaxOutline);
  // The text goes last, so separator characters inside it cannot shift the fields before it.
  std::string key = std::string(font);
  key += '\x1f' + std::to_string(pixelSize) + '\x1f' + std::to_string(wrapWidth) + '\x1f' +
         std::to_string(static_cast<int>(align)) + '\x1f' + std::to_string(outline) + '\x1f';
  key += text;
  if (auto it = blocks.find(key); it != blocks.end()) {
    it->second.lastUsed = frame;
    return &it->second;
  }

  auto* ttf = static_cast<TTF_Font*>(FontFor(font, pixelSize));
  if (!ttf) return nullptr;
  // Alignment is state of the shared font, so it is set before each block is rendered rather than
  // once at opening.
  TTF_SetFontWrappedAlign(ttf, align == LineAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                               : align == LineAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                           : TTF_WRAPPED_ALIGN_LEFT);
  // A string_view need not end in a null character, which SDL_ttf's C string does.
  const std::string owned(text);
  SDL_Surface* rgba = Render(ttf, owned, wrapWidth, 0);
  // The failure itself is not stored: a later Get tries again, and only the log line is held to
  // one per first 40 bytes of text.
  if (!rgba) {
    if (reported.insert("render:" + owned.substr(0, 40)).second)
      Log::Write("TextCache: cannot render '" + owned.substr(0, 40) + "': " + TTF_GetError());
    return nullptr;
  }
  Block block;
  block.size = {rgba->w, rgba->h};
  std::vector<std::uint8_t> pixels = Packed(rgba);
  SDL_FreeSurface(rgba);
  if (outline > 0) {
    if (SDL_Surface* around = Render(ttf, owned, wrapWidth + 2 * outline, outline)) {
      std::vector<std::uint8_t> outlined = Packed(around);
      const glm::ivec2 size(around->w, around->h);
      SDL_FreeSurface(around);
      // `block.size` must still be the plain glyphs' size here; it takes the outlined size only
      // after the blend.
      LayOver(outlined, size, pixels, block.size, outline);
      pixels = std::move(outlined);
      block.size = size;
    }
  }
  block.texture = GpuResources::UploadRgba(block.size.x, block.size.y, pixels.data());
  block.lastUsed = frame;
  ++rasterized;
  // Elements of an unordered_map keep their address when it grows, so the pointer survives later
  // Get calls until EndFrame erases the block.
  return &blocks.emplace(std::move(key), block).first->second;
}

// Applies Get's clamps but stores no result, so each call costs a full rasterisation.
glm::ivec2 TextCache::Measure(std::string_view text, std::string_view font, int pixelSize, int wrapWidth,
                              int outline) {
  if (text.empty()) return {0, 0};
  pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
  wrapWidth = std::max(wrapWidth, 0);
  outline = std::clamp(outline, 0, kMaxOutline);
  auto* ttf = static_cast<TTF_Font*>(FontFor(font, pixelSize));
  if (!ttf) return {0, 0};
  // Rendered as Get renders, so the size is the drawn one, wrapping included.
  SDL_Surface* rgba = Render(ttf, std::string(text), outline > 0 ? wrapWidth + 2 * outline : wrapWidth, outline);
  if (!rgba) return {0, 0};
  const glm::ivec2 size(rgba->w, rgba->h);
  SDL_FreeSurface(rgba);
  return size;
}

int TextCache::FitPixelSize(std::string_view text, std::string_view font, int largest, int smallest,
                            int wrapWidth) {
  smallest = std::clamp(smallest, kMinPixelSize, kMaxPixelSize);
  // A `largest` below `smallest` is raised to it: 8 and 12 give 12.
  largest = std::clamp(largest, smallest, kMaxPixelSize);
  if (largest == smallest || text.empty() || wrapWidth <= 0) return largest;
  std::string key = std::string(font);
  key += '\x1f' + std::to_string(largest) + '\x1f' + std::to_string(smallest) + '\x1f' + std::to_string(wrapWidth) +
         '\x1f';
  key += text;
  if (auto it = fitted.find(key); it != fitted.end()) return it->second;
  // Turns the measured height into a line count, rounded to the nearest: with a line skip of 28, a
  // height of 80 gives (80 + 14) / 28 = 3. A font that cannot be opened counts 0 lines.
  const auto lines = [&](int px) {
    auto* ttf = static_cast<TTF_Font*>(FontFor(font, px));
    const int skip = ttf ? std::max(TTF_FontLineSkip(ttf), 1) : 1;
    const glm::ivec2 size = Measure(text, font, px, wrapWidth);
    // Wider than the wrap: a single word that does not fit counts as one more line.
    return (size.y + skip / 2) / skip + (size.x > wrapWidth ? 1 : 0);
  };
  // Each size tried is rasterised and leaves its font open in `fonts`, which is why the answer is
  // remembered.
  const int allowed = lines(smallest);
  int px = largest;
  while (px > smallest && lines(px) > allowed) px -= 2;
  // Steps of two can jump past the lower bound: from 25 with a smallest of 10, 11 is followed by
  // 9, which becomes 10.
  px = std::max(px, smallest);
  // Strings come and go (damage numbers, counters): keep the memo small.
  if (fitted.size() > 4096) fitted.clear();
  fitted.emplace(std::move(key), px);
  return px;
}

// A block last used in frame 10 survives the call ending frame 130 (age 120) and is freed by the
// one ending frame 131.
void TextCache::EndFrame() {
  for (auto it = blocks.begin(); it != blocks.end();) {
    if (frame - it->second.lastUsed > static_cast<std::uint64_t>(kKeepFrames)) {
      GpuResources::Free(it->second.texture);
      it = blocks.erase(it);
    } else {
      ++it;
    }
  }
  // Advanced after the sweep, so blocks used in the frame just ended have age 0 there.
  ++frame;
}

}  // namespace platform
