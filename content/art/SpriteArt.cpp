#include "art/SpriteArt.h"

#include <algorithm>
#include <cmath>

#include "art/PixelCanvas.h"
#include "platform/render/TextureRegistry.h"

namespace NALVEX::Gumbrawl {

namespace {

using platform::Color32;

constexpr Color32 kClear{0, 0, 0, 0};
constexpr Color32 kWhite{255, 255, 255, 255};
constexpr Color32 kInk{30, 30, 40, 255};
constexpr Color32 kGold{240, 190, 40, 255};
constexpr Color32 kRed{220, 40, 40, 255};

void Register(const PixelCanvas& canvas, const char* name) { platform::TextureRegistry::Add(canvas.ToTexture(name)); }

Color32 Mix(Color32 a, Color32 b, float t) {
  const auto m = [t](std::uint8_t x, std::uint8_t y) { return static_cast<std::uint8_t>(std::lround(x + (y - x) * t)); };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

// A rounded square (corners cut by discs), the base of panels, cells and buttons.
void RoundedRect(PixelCanvas& c, int inset, float radius, Color32 color) {
  const int w = c.Width(), h = c.Height();
  const int r = static_cast<int>(radius);
  c.Rect(inset + r, inset, w - inset - r, h - inset, color);
  c.Rect(inset, inset + r, w - inset, h - inset - r, color);
  for (const glm::vec2 corner : {glm::vec2(inset + r, inset + r), glm::vec2(w - inset - r, inset + r),
                                 glm::vec2(inset + r, h - inset - r), glm::vec2(w - inset - r, h - inset - r)})
    c.Disc(corner, radius, color);
}

PixelCanvas LevelPictureOf(const LevelData::Level& level) {
  PixelCanvas c(64, 40);
  // Sky tinted by the sun, the level's walls as a skyline, its ground in front.
  c.VerticalGradient(Mix(level.sun.color, kWhite, 0.3f), Mix(level.sun.color, {70, 120, 200, 255}, 0.6f));
  const Color32 wall = level.walls.empty() ? level.ground.color : level.walls.front().color;
  for (int x = 0; x < 64; x += 8) c.Rect(x, 12, x + 6, 20 + (x * 7) % 9, wall);
  for (std::size_t i = 0; i < level.props.size() && i < 4; ++i) {
    const int x = 6 + static_cast<int>(i) * 15;
    c.Rect(x, 12, x + 6, 18, level.props[i].box.color);
  }
  c.Rect(0, 0, 64, 12, level.ground.color);
  c.Disc({52.f, 32.f}, 4.f, Mix(level.sun.color, kWhite, 0.5f));
  // A frame, so the picture reads as a card in the bar.
  for (int x = 0; x < 64; ++x) {
    c.Set(x, 0, kInk);
    c.Set(x, 39, kInk);
  }
  for (int y = 0; y < 40; ++y) {
    c.Set(0, y, kInk);
    c.Set(63, y, kInk);
  }
  return c;
}

}  // namespace

std::string SpriteArt::LevelPicture(int index) { return "LevelPicture" + std::to_string(index); }

void SpriteArt::RegisterAll(const std::vector<LevelData::Level>& levels) {
  for (std::size_t i = 0; i < levels.size(); ++i)
    platform::TextureRegistry::Add(LevelPictureOf(levels[i]).ToTexture(LevelPicture(static_cast<int>(i))));

  {  // a red warning triangle with an exclamation mark
    PixelCanvas c(32, 32, kClear);
    c.Triangle({1, 2}, {31, 2}, {16, 30}, kInk);
    c.Triangle({4, 4}, {28, 4}, {16, 26}, kRed);
    c.Rect(15, 11, 17, 21, kWhite);
    c.Rect(15, 7, 17, 9, kWhite);
    Register(c, kWarning);
  }
  {  // a crown
    PixelCanvas c(16, 16, kClear);
    c.Rect(2, 3, 14, 8, kGold);
    c.Triangle({2, 7}, {6, 7}, {2, 14}, kGold);
    c.Triangle({6, 7}, {10, 7}, {8, 14}, kGold);
    c.Triangle({10, 7}, {14, 7}, {14, 14}, kGold);
    c.Rect(7, 4, 9, 6, kRed);
    Register(c, kBossIcon);
  }
  {
    PixelCanvas c(16, 48, kClear);
    RoundedRect(c, 1, 4.f, kWhite);
    Register(c, kCellFace);
  }
  {
    PixelCanvas c(64, 64, kClear);
    c.Disc({32, 32}, 31.f, {255, 255, 255, 70});
    c.Ring({32, 32}, 28.f, 31.f, {255, 255, 255, 180});
    Register(c, kJoystickBack);
  }
  {
    PixelCanvas c(32, 32, kClear);
    c.Disc({16, 16}, 15.f, {255, 255, 255, 220});
    c.Ring({16, 16}, 12.f, 15.f, {200, 200, 210, 255});
    Register(c, kJoystickHandle);
  }
  {  // a fist on a red disc
    PixelCanvas c(64, 64, kClear);
    c.Disc({32, 32}, 31.f, {200, 40, 40, 230});
    c.Ring({32, 32}, 27.f, 31.f, {255, 255, 255, 200});
    c.Rect(20, 22, 44, 40, kWhite);
    for (int k = 0; k < 4; ++k) c.Rect(20 + k * 6, 40, 25 + k * 6, 45, kWhite);
    c.Rect(14, 26, 20, 36, kWhite);
    Register(c, kAttackButton);
  }
  {  // a gold star
    PixelCanvas c(64, 64, kClear);
    constexpr float kPi = 3.14159265f;
    for (int k = 0; k < 5; ++k) {
      const float a = kPi / 2 + k * 2 * kPi / 5;
      const glm::vec2 tip(32 + 30 * std::cos(a), 32 + 30 * std::sin(a));
      const glm::vec2 l(32 + 12 * std::cos(a - kPi / 5), 32 + 12 * std::sin(a - kPi / 5));
      const glm::vec2 r(32 + 12 * std::cos(a + kPi / 5), 32 + 12 * std::sin(a + kPi / 5));
      c.Triangle(tip, l, r, kGold);
    }
    c.Disc({32, 32}, 13.f, kGold);
    Register(c, kMatchWin);
  }
  {  // a grey skull-ish face with crossed eyes
    PixelCanvas c(64, 64, kClear);
    c.Disc({32, 34}, 26.f, {150, 150, 160, 255});
    c.Rect(22, 8, 42, 20, {150, 150, 160, 255});
    for (int k = -4; k <= 4; ++k) {
      c.Set(23 + k, 38 + k, kInk);
      c.Set(23 + k, 38 - k, kInk);
      c.Set(41 + k, 38 + k, kInk);
      c.Set(41 + k, 38 - k, kInk);
    }
    c.Rect(24, 16, 40, 19, kInk);
    Register(c, kMatchLose);
  }
  {
    PixelCanvas c(32, 32, kClear);
    c.Disc({16, 16}, 15.f, {200, 150, 20, 255});
    c.Disc({16, 16}, 12.f, kGold);
    c.Rect(14, 9, 18, 23, {200, 150, 20, 255});
    Register(c, kCoin);
  }
  {
    PixelCanvas c(96, 96, kClear);
    RoundedRect(c, 0, 20.f, kWhite);
    Register(c, kPanel);
  }
  {  // a speaker with waves, and the same crossed out
    PixelCanvas on(32, 32, kClear);
    on.Ring({18, 16}, 7.f, 9.f, kWhite);
    on.Ring({18, 16}, 11.f, 13.f, kWhite);
    on.Rect(0, 0, 22, 32, kClear);  // only the arcs in front of the speaker
    on.Rect(6, 12, 12, 20, kWhite);
    on.Triangle({10, 16}, {20, 4}, {20, 28}, kWhite);
    Register(on, kSoundOn);
    PixelCanvas off(32, 32, kClear);
    off.Rect(6, 12, 12, 20, kWhite);
    off.Triangle({10, 16}, {20, 4}, {20, 28}, kWhite);
    for (int k = 0; k < 10; ++k) off.Rect(21 + k, 11 + k, 23 + k, 13 + k, kRed);
    for (int k = 0; k < 10; ++k) off.Rect(21 + k, 20 - k, 23 + k, 22 - k, kRed);
    Register(off, kSoundOff);
  }
  {  // a small head, coloured by the match controller
    PixelCanvas c(24, 24, kClear);
    c.Disc({12, 12}, 11.f, kWhite);
    Register(c, kIndicator);
  }
}

}  // namespace NALVEX::Gumbrawl
