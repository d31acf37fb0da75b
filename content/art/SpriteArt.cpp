#include "art/SpriteArt.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <glm/geometric.hpp>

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

using Sprites = std::vector<std::shared_ptr<const platform::Texture>>;

void Register(Sprites& out, const PixelCanvas& canvas, const char* name, platform::Texture::Border border = {}) {
  out.push_back(canvas.ToTexture(name, border));
}

Color32 Mix(Color32 a, Color32 b, float t) {
  const auto m = [t](std::uint8_t x, std::uint8_t y) { return static_cast<std::uint8_t>(std::lround(x + (y - x) * t)); };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

// A boxer squaring up: rear leg back, front fist forward, chin down. `left` mirrors it.
PixelCanvas Fighter(bool left) {
  PixelCanvas c(128, 160, kClear);
  const auto p = [left](float x, float y) { return glm::vec2(left ? 128.f - x : x, y); };
  c.Line(p(54, 70), p(34, 14), 17.f, kWhite);  // rear leg
  c.Line(p(72, 70), p(90, 14), 17.f, kWhite);  // front leg
  c.Line(p(26, 9), p(42, 9), 10.f, kWhite);
  c.Line(p(86, 9), p(102, 9), 10.f, kWhite);
  const glm::vec2 torso[] = {p(46, 62), p(78, 62), p(84, 112), p(40, 112)};
  c.Polygon(torso, kWhite);
  c.Line(p(58, 110), p(60, 120), 12.f, kWhite);  // neck
  c.Disc(p(58, 133), 16.f, kWhite);              // head, chin down
  c.Line(p(48, 106), p(72, 86), 11.f, kWhite);   // rear arm guards the body
  c.Line(p(72, 86), p(88, 100), 11.f, kWhite);
  c.Disc(p(90, 102), 9.5f, kWhite);
  c.Line(p(78, 106), p(100, 100), 11.f, kWhite);  // lead arm jabs out
  c.Line(p(100, 100), p(114, 114), 11.f, kWhite);
  c.Disc(p(115, 116), 10.5f, kWhite);
  return c;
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

// Every sprite but the level pictures.
Sprites FixedSprites() {
  Sprites out;
  {  // a red warning triangle with an exclamation mark
    PixelCanvas c(64, 64, kClear);
    c.Triangle({2, 4}, {62, 4}, {32, 60}, kInk);
    c.Triangle({9, 8}, {55, 8}, {32, 51}, kRed);
    c.Line({32, 22}, {32, 38}, 6.f, kWhite);
    c.Disc({32, 15}, 3.5f, kWhite);
    Register(out, c, SpriteArt::kWarning);
  }
  {  // the high-contrast sign: a black-edged yellow diamond with a heavy black mark, on a white rim
    PixelCanvas c(64, 64, kClear);
    const auto diamond = [&c](float r, platform::Color32 color) {
      const glm::vec2 d[] = {{32, 32 - r}, {32 + r, 32}, {32, 32 + r}, {32 - r, 32}};
      c.Polygon(d, color);
    };
    diamond(31.5f, kWhite);
    diamond(28.f, kInk);
    diamond(22.f, {255, 214, 0, 255});
    c.Line({32, 26}, {32, 44}, 7.f, kInk);
    c.Disc({32, 18}, 4.f, kInk);
    Register(out, c, SpriteArt::kWarningHighContrast);
  }
  {  // a crown
    PixelCanvas c(32, 32, kClear);
    const glm::vec2 crown[] = {{4, 6}, {28, 6}, {28, 25}, {22, 15}, {16, 27}, {10, 15}, {4, 25}};
    c.Polygon(crown, kGold);
    for (const glm::vec2 tip : {glm::vec2(4, 25), glm::vec2(16, 27), glm::vec2(28, 25)}) c.Disc(tip, 2.5f, kGold);
    c.Disc({16, 10.5f}, 2.5f, kRed);
    Register(out, c, SpriteArt::kBossIcon);
  }
  {
    PixelCanvas c(20, 60, kClear);
    c.RoundedRect({1, 1}, {19, 59}, 6.f, kWhite);
    Register(out, c, SpriteArt::kCellFace, {8, 8, 8, 8});
  }
  {
    // A dark well with a white rim and a dark edge: it reads on bright sand and on night asphalt.
    PixelCanvas c(128, 128, kClear);
    c.Disc({64, 64}, 62.f, {16, 20, 32, 80});
    c.Ring({64, 64}, 55.f, 61.f, {255, 255, 255, 200});
    c.Ring({64, 64}, 61.f, 63.f, {16, 20, 32, 170});
    Register(out, c, SpriteArt::kJoystickBack);
  }
  {
    PixelCanvas c(64, 64, kClear);
    c.Disc({32, 32}, 30.f, {255, 255, 255, 230});
    c.Ring({32, 32}, 24.f, 29.f, {200, 200, 210, 255});
    c.Ring({32, 32}, 29.f, 31.f, {16, 20, 32, 180});
    Register(out, c, SpriteArt::kJoystickHandle);
  }
  {  // a fist on a red disc
    PixelCanvas c(128, 128, kClear);
    c.Disc({64, 64}, 62.f, {200, 40, 40, 230});
    c.Ring({64, 64}, 54.f, 62.f, {255, 255, 255, 200});
    c.RoundedRect({40, 42}, {88, 82}, 9.f, kWhite);
    for (int k = 0; k < 4; ++k) c.RoundedRect({40.f + k * 12.f, 74.f}, {51.f + k * 12.f, 92.f}, 5.f, kWhite);
    c.RoundedRect({28, 50}, {46, 72}, 7.f, kWhite);
    Register(out, c, SpriteArt::kAttackButton);
  }
  {  // a gold star with a darker rim
    PixelCanvas c(128, 128, kClear);
    constexpr float kPi = 3.14159265f;
    const auto star = [&](float outer, float inner, Color32 color) {
      std::vector<glm::vec2> points;
      for (int k = 0; k < 10; ++k) {
        const float a = kPi / 2 + k * kPi / 5, r = k % 2 == 0 ? outer : inner;
        points.emplace_back(64 + r * std::cos(a), 62 + r * std::sin(a));
      }
      c.Polygon(points, color);
    };
    star(61.f, 25.f, {200, 140, 20, 255});
    star(54.f, 21.5f, kGold);
    Register(out, c, SpriteArt::kMatchWin);
  }
  {  // a grey skull-ish face with crossed eyes
    PixelCanvas c(128, 128, kClear);
    constexpr Color32 kBone{150, 150, 160, 255};
    c.Disc({64, 68}, 52.f, kBone);
    c.RoundedRect({44, 14}, {84, 44}, 8.f, kBone);
    for (const float x : {46.f, 82.f}) {
      c.Line({x - 8, 68}, {x + 8, 84}, 5.f, kInk);
      c.Line({x - 8, 84}, {x + 8, 68}, 5.f, kInk);
    }
    c.RoundedRect({48, 30}, {80, 37}, 3.f, kInk);
    Register(out, c, SpriteArt::kMatchLose);
  }
  {
    PixelCanvas c(64, 64, kClear);
    c.Disc({32, 32}, 30.f, {200, 150, 20, 255});
    c.Disc({32, 32}, 24.f, kGold);
    c.RoundedRect({28, 18}, {36, 46}, 3.f, {200, 150, 20, 255});
    Register(out, c, SpriteArt::kCoin);
  }
  {
    PixelCanvas c(64, 64, kClear);
    c.RoundedRect({0, 0}, {64, 64}, 20.f, kWhite);
    Register(out, c, SpriteArt::kPanel, {24, 24, 24, 24});
  }
  {  // the lip is grey, so it reads as the button's own colour in shade; the face's lower
     // corners end 25 pixels up, inside the bottom strip
    PixelCanvas c(64, 64, kClear);
    c.RoundedRect({0, 0}, {64, 64}, 20.f, {175, 175, 175, 255});
    c.RoundedRect({0, 5}, {64, 64}, 20.f, kWhite);
    Register(out, c, SpriteArt::kButton, {24, 28, 24, 24});
  }
  {
    PixelCanvas c(64, 64, kClear);
    c.Line({14, 34}, {27, 20}, 9.f, kWhite);
    c.Line({27, 20}, {51, 46}, 9.f, kWhite);
    Register(out, c, SpriteArt::kTick);
  }
  Register(out, Fighter(false), SpriteArt::kFighter);
  Register(out, Fighter(true), SpriteArt::kFighterLeft);
  {  // alpha rises from the middle's ellipse to the corners
    PixelCanvas c(64, 36, kClear);
    for (int y = 0; y < 36; ++y)
      for (int x = 0; x < 64; ++x) {
        // A tall spot about the width of a fighter: the scene's walls go dark beside it.
        const glm::vec2 q((x + 0.5f - 32.f) / 32.f / 0.4f, (y + 0.5f - 18.f) / 18.f);
        const float t = std::clamp((glm::length(q) - 0.6f) / 0.7f, 0.f, 1.f);
        c.Set(x, y, {255, 255, 255, static_cast<std::uint8_t>(std::lround(255.f * t * t * (3.f - 2.f * t)))});
      }
    Register(out, c, SpriteArt::kVignette);
  }
  {  // a speaker with waves, and the same crossed out
    PixelCanvas on(64, 64, kClear);
    on.Ring({36, 32}, 14.f, 18.f, kWhite);
    on.Ring({36, 32}, 22.f, 26.f, kWhite);
    on.Rect(0, 0, 44, 64, kClear);  // only the arcs in front of the speaker
    on.RoundedRect({12, 24}, {26, 40}, 2.f, kWhite);
    on.Triangle({20, 32}, {40, 8}, {40, 56}, kWhite);
    Register(out, on, SpriteArt::kSoundOn);
    PixelCanvas off(64, 64, kClear);
    off.RoundedRect({12, 24}, {26, 40}, 2.f, kWhite);
    off.Triangle({20, 32}, {40, 8}, {40, 56}, kWhite);
    off.Line({45, 23}, {61, 41}, 5.f, kRed);
    off.Line({45, 41}, {61, 23}, 5.f, kRed);
    Register(out, off, SpriteArt::kSoundOff);
  }
  {  // a small head, coloured by the match controller
    PixelCanvas c(48, 48, kClear);
    c.Disc({24, 24}, 22.f, kWhite);
    Register(out, c, SpriteArt::kIndicator);
  }
  return out;
}

}  // namespace

std::string SpriteArt::LevelPicture(int index) { return "LevelPicture" + std::to_string(index); }

void SpriteArt::RegisterAll(const std::vector<LevelData::Level>& levels) {
  for (std::size_t i = 0; i < levels.size(); ++i)
    platform::TextureRegistry::Add(LevelPictureOf(levels[i]).ToTexture(LevelPicture(static_cast<int>(i))));
  // The rest look the same in every scene: drawn once, registered again at each load in case
  // the registry let them go.
  static const Sprites fixed = FixedSprites();
  for (const auto& sprite : fixed) platform::TextureRegistry::Add(sprite);
}

}  // namespace NALVEX::Gumbrawl
