#include "platform/backends/desktop/AdOverlay.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/common.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/ads/AdService.h"
#include "platform/ads/Ads.h"
#include "platform/backends/desktop/UnlitProgram.h"
#include "platform/backends/desktop/GpuResources.h"
#include "platform/backends/desktop/QuadBatch.h"
#include "platform/backends/desktop/TextCache.h"
#include "platform/scene/Engine.h"

namespace platform {

namespace {

constexpr const char* kBoldFont = "DejaVuSans-Bold";

// Reference units from the top of the window to the first notice's middle over the game.
constexpr float kNoticeTop = 216.f;

// The content's extent in reference units: the scale never lets it leave the window.
constexpr glm::vec2 kContent{680.f, 720.f};

const glm::vec4 kBackground{0.09f, 0.10f, 0.14f, 1.f};
const glm::vec4 kHeader{0.14f, 0.16f, 0.22f, 1.f};
const glm::vec4 kAccent{0.98f, 0.78f, 0.20f, 1.f};
const glm::vec4 kInk{0.10f, 0.11f, 0.15f, 1.f};
const glm::vec4 kWhite{1.f, 1.f, 1.f, 1.f};
const glm::vec4 kSoft{0.85f, 0.87f, 0.92f, 1.f};
const glm::vec4 kDim{0.60f, 0.63f, 0.70f, 1.f};
const glm::vec4 kTrack{0.25f, 0.27f, 0.33f, 1.f};
const glm::vec4 kButton{0.90f, 0.91f, 0.94f, 1.f};
const glm::vec4 kButtonHover{1.f, 1.f, 1.f, 1.f};
const glm::vec4 kNoticePlate{0.f, 0.f, 0.f, 0.8f};

constexpr std::array<glm::vec2, 4> kWhiteUv{glm::vec2(0.f, 0.f), glm::vec2(1.f, 0.f), glm::vec2(1.f, 1.f),
                                            glm::vec2(0.f, 1.f)};
// Text blocks hold their top row at v = 0.
constexpr std::array<glm::vec2, 4> kTextUv{glm::vec2(0.f, 1.f), glm::vec2(1.f, 1.f), glm::vec2(1.f, 0.f),
                                           glm::vec2(0.f, 0.f)};

// Runs bottom-left, bottom-right, top-right, top-left with y up; both UV arrays follow the same
// order, so corners and texture coordinates pair up by index.
std::array<glm::vec3, 4> Corners(const Rect2D& r) {
  return {glm::vec3(r.min.x, r.min.y, 0.f), glm::vec3(r.max.x, r.min.y, 0.f), glm::vec3(r.max.x, r.max.y, 0.f),
          glm::vec3(r.min.x, r.max.y, 0.f)};
}

// The game's canvases blend the width and height ratios halfway (logarithmically); the overlay
// does the same, but shrinks further where its content would not fit a narrow or low window.
float ScaleFor(glm::vec2 pixels) {
  // Raising the size to at least 1 pixel keeps both ratios above zero.
  const glm::vec2 ratio = glm::max(pixels, glm::vec2(1.f)) / AdOverlay::kReference;
  const float blended = std::sqrt(ratio.x * ratio.y);
  // A 340 x 1440 window blends to about 0.73, but 340 / 680 allows only 0.5, so 0.5 wins. The
  // lower bound keeps the scale positive for an empty window.
  return std::max(std::min({blended, pixels.x / kContent.x, pixels.y / kContent.y}), 1e-3f);
}

// Maps reference units around the window's centre (y up) to drawable pixels.
struct Frame {
  glm::vec2 pixels;
  glm::vec2 centre;
  float scale;
  glm::vec2 At(glm::vec2 ref) const { return centre + ref * scale; }
  Rect2D Box(glm::vec2 refCentre, glm::vec2 refSize) const {
    const glm::vec2 c = At(refCentre), half = refSize * scale * 0.5f;
    return {c - half, c + half};
  }
  // Scales a length without moving it to the centre, for parts anchored to the window's edges.
  float Px(float ref) const { return ref * scale; }
};

// A disc of horizontal strips about a pixel tall (quads are all the batch draws), cut off
// below `floor`.
void AddDisc(std::vector<AdOverlay::Shape>& out, glm::vec2 centre, float radius, float floor, glm::vec4 color) {
  // The strip count follows the radius, with at least 8 for tiny discs and at most 256 for huge
  // ones. Radius 25 gives 25 strips, each 2 pixels tall.
  const int strips = std::clamp(static_cast<int>(radius), 8, 256);
  const float strip = 2.f * radius / static_cast<float>(strips);
  for (int i = 0; i < strips; ++i) {
    const float y0 = centre.y - radius + strip * static_cast<float>(i);
    const float mid = y0 + strip * 0.5f - centre.y;
    // Half the disc's width at the strip's middle. At radius 25 the lowest strip's middle is 24
    // below the centre, so it reaches sqrt(625 - 576) = 7 to each side.
    const float half = std::sqrt(std::max(radius * radius - mid * mid, 0.f));
    const float bottom = std::max(y0, floor);
    const float top = y0 + strip;
    // Skips strips wholly below the floor; one that straddles it has already been trimmed through
    // `bottom`.
    if (top <= bottom) continue;
    out.push_back({{{centre.x - half, bottom}, {centre.x + half, top}}, color});
  }
}

// A made-up advertised game: a sky, a sun and hills, clipped to the picture's frame.
void AddPicture(std::vector<AdOverlay::Shape>& out, const Rect2D& box, float border) {
  // Shapes are painted in list order, so this larger rectangle shows only as a border around what
  // follows.
  out.push_back({{box.min - border, box.max + border}, kSoft});
  const float ground = box.min.y + box.Height() * 0.3f;
  constexpr int kSkyBands = 10;
  const glm::vec4 high{0.33f, 0.62f, 0.95f, 1.f}, low{0.75f, 0.88f, 1.f, 1.f};
  const float band = (box.max.y - ground) / kSkyBands;
  for (int i = 0; i < kSkyBands; ++i) {
    // Dividing by one less than the band count makes the ends exact: band 0 is `low` at the ground
    // and band 9 is `high` at the top.
    const float t = static_cast<float>(i) / (kSkyBands - 1);
    out.push_back({{{box.min.x, ground + band * static_cast<float>(i)}, {box.max.x, ground + band * static_cast<float>(i + 1)}},
                   glm::mix(low, high, t)});
  }
  const float w = box.Width(), h = box.Height();
  AddDisc(out, {box.min.x + w * 0.76f, box.max.y - h * 0.3f}, h * 0.17f, ground, {1.f, 0.85f, 0.3f, 1.f});
  // Both hills are discs centred on the ground line and cut off there, so only their upper halves
  // show.
  AddDisc(out, {box.min.x + w * 0.30f, ground}, h * 0.42f, ground, {0.22f, 0.52f, 0.30f, 1.f});
  AddDisc(out, {box.min.x + w * 0.58f, ground}, h * 0.30f, ground, {0.26f, 0.60f, 0.32f, 1.f});
  out.push_back({{box.min, {box.max.x, ground}}, {0.30f, 0.66f, 0.36f, 1.f}});
}

AdOverlay::Label Line(std::string text, glm::vec2 centre, float pixelSize, glm::vec4 color, bool bold = false) {
  AdOverlay::Label label;
  label.text = std::move(text);
  label.centre = centre;
  label.pixelSize = pixelSize;
  label.color = color;
  label.bold = bold;
  return label;
}

// Rounds up, so the count shows 1 until the time is really over: 4.2 gives 5 and 0 gives 0. The
// tiny subtraction stops rounding noise such as 3.0000000001 from showing 4.
int Steps(double seconds) { return static_cast<int>(std::ceil(std::max(seconds, 0.0) - 1e-9)); }

}  // namespace

void AdOverlay::Attach(Engine& engine) {
  const auto advance = [this, &engine] { Advance(engine.FrameRealDelta()); };
  engine.AddFrameHook(FrameStep::PlatformEvents, advance);
  // Without this second hook, notices would stand still while an advertisement holds the frames.
  engine.AddFrameHook(FrameStep::Held, advance);
}

void AdOverlay::Advance(double realSeconds) {
  // A negative step counts as zero, so a notice can't gain time.
  for (Notice& n : notices) n.left -= std::max(realSeconds, 0.0);
  std::erase_if(notices, [](const Notice& n) { return n.left <= 0.0; });
}

void AdOverlay::Notify(std::string text) {
  if (text.empty()) return;
  notices.push_back({std::move(text), kNoticeSeconds});
}

std::vector<std::string> AdOverlay::Notices() const {
  std::vector<std::string> out;
  for (const Notice& n : notices) out.push_back(n.text);
  return out;
}

bool AdOverlay::Covering() const {
  AdService* service = Ads::Service();
  return service && service->Screen().showing;
}

// The screen state gives only the time left, so the countdown's full length is taken as the
// longest time left seen for this advertisement. The progress bar in Compose divides by it.
void AdOverlay::Watch(const SimulatedAdScreen& screen) {
  if (!screen.showing) {
    watched = 0;
    // Once no advertisement shows, presses still held are forgotten, so their release can't close
    // a later one.
    pressedOnClose.clear();
    return;
  }
  if (screen.ad != watched) {
    watched = screen.ad;
    countdownSeconds = 0.0;
  }
  // Looks at 5, 4 and 3 seconds left keep the length at 5. If the first look comes at 4, the bar
  // starts empty from there.
  countdownSeconds = std::max(countdownSeconds, screen.secondsLeft);
}

AdOverlay::Picture AdOverlay::Compose(glm::vec2 pixels) {
  AdService* service = Ads::Service();
  return Compose(service ? service->Screen() : SimulatedAdScreen{}, pixels);
}

AdOverlay::Picture AdOverlay::Compose(const SimulatedAdScreen& screen, glm::vec2 pixels) {
  Watch(screen);
  Picture p;
  const Frame f{pixels, pixels * 0.5f, ScaleFor(pixels)};

  if (screen.showing) {
    p.covering = true;
    const bool rewarded = screen.format == AdFormat::Rewarded;
    p.shapes.push_back({{{0.f, 0.f}, pixels}, kBackground});
    // The header keeps to the window's top edge, the rest to its middle.
    p.shapes.push_back({{{0.f, pixels.y - f.Px(96.f)}, pixels}, kHeader});
    // The "Ad" badge keeps to the window's corner, as real ones do.
    const Rect2D badge{{f.Px(24.f), pixels.y - f.Px(80.f)}, {f.Px(88.f), pixels.y - f.Px(44.f)}};
    p.shapes.push_back({badge, kAccent});
    p.labels.push_back(Line("Ad", badge.Center(), f.Px(20.f), kInk, true));
    p.labels.push_back(Line("Test Advertisement", {f.centre.x, pixels.y - f.Px(48.f)}, f.Px(40.f), kWhite, true));
    p.labels.push_back(Line(rewarded ? "Rewarded" : "Interstitial", f.At({0.f, 232.f}), f.Px(24.f), kSoft));
    if (!screen.unitId.empty()) p.labels.push_back(Line(screen.unitId, f.At({0.f, 204.f}), std::max(f.Px(16.f), 10.f), kDim));

    AddPicture(p.shapes, f.Box({0.f, 40.f}, {600.f, 280.f}), f.Px(8.f));
    p.labels.push_back(Line("Sample creative", f.At({0.f, -80.f}), f.Px(16.f), kWhite));

    std::string countdown;
    if (rewarded)
      countdown = screen.rewardEarned ? "Reward earned" : "Reward in " + std::to_string(Steps(screen.secondsLeft));
    else if (!screen.closeAvailable)
      countdown = "Close in " + std::to_string(Steps(screen.secondsLeft));
    if (!countdown.empty()) p.labels.push_back(Line(countdown, f.At({0.f, -140.f}), f.Px(30.f), kWhite));

    const Rect2D track = f.Box({0.f, -176.f}, {600.f, 10.f});
    p.shapes.push_back({track, kTrack});
    const float done = countdownSeconds > 0.0
                           ? static_cast<float>(std::clamp(1.0 - screen.secondsLeft / countdownSeconds, 0.0, 1.0))
                           : 1.f;
    if (done > 0.f) p.shapes.push_back({{track.min, {track.min.x + track.Width() * done, track.max.y}}, kAccent});

    if (screen.closeAvailable) {
      const bool early = rewarded && !screen.rewardEarned;
      const Rect2D button = f.Box({0.f, -250.f}, {early ? 400.f : 280.f, 64.f});
      p.closeButton = button;
      const bool lit = hover && button.Contains(*hover);
      p.shapes.push_back({button, lit ? kButtonHover : kButton});
      p.labels.push_back(Line(early ? "Close (no reward)" : "Close", button.Center(), f.Px(26.f), kInk, true));
    }
  }

  // Over an advertisement notices stack upwards from the bottom, under its close button, the
  // newest lowest. Over the game they hang under its top read-outs, where its own toasts go,
  // the newest highest: the game keeps its buttons along the edges and its fighter mid-screen.
  const float step = p.covering ? 52.f : -52.f;
  float y = p.covering ? -320.f : (pixels.y * 0.5f - f.Px(kNoticeTop)) / f.scale;
  for (auto it = notices.rbegin(); it != notices.rend(); ++it, y += step) {
    const float alpha = static_cast<float>(std::clamp(it->left / kNoticeFadeSeconds, 0.0, 1.0));
    Label label = Line(it->text, f.At({0.f, y}), f.Px(22.f), {1.f, 1.f, 1.f, alpha});
    label.plate = glm::vec4(glm::vec3(kNoticePlate), kNoticePlate.a * alpha);
    label.padding = f.Px(12.f);
    p.labels.push_back(std::move(label));
  }
  return p;
}

void AdOverlay::Pointer(int pointerId, glm::vec2 pixel, bool down, glm::vec2 pixels) {
  // Stored before Compose runs, so the picture is built with the pointer's newest position.
  hover = pixel;
  const Picture picture = Compose(pixels);
  const bool onClose = picture.closeButton && picture.closeButton->Contains(pixel);
  if (down) {
    // Presses are kept by pointer id, so one finger's release can't complete another's press. The
    // release below erases the id even when it lands off the button, which leaves no stale press
    // behind.
    if (onClose) pressedOnClose.insert(pointerId);
    return;
  }
  // A press that slid off the button and was let go elsewhere does nothing, as on phones.
  if (pressedOnClose.erase(pointerId) > 0 && onClose)
    if (AdService* service = Ads::Service()) service->CloseAd();
}

void AdOverlay::Hover(glm::vec2 pixel) { hover = pixel; }

bool AdOverlay::CloseShortcut() {
  AdService* service = Ads::Service();
  // Stops at the first thing that fails: no service, nothing on screen, or a service that declines
  // to close.
  return service && service->Screen().showing && service->CloseAd();
}

int AdOverlay::Draw(glm::ivec2 size, QuadBatch& quads, UnlitProgram& unlit, TextCache& text, GpuResources& resources) {
  const glm::vec2 pixels = glm::max(glm::vec2(size), glm::vec2(1.f));
  const Picture picture = Compose(pixels);
  if (picture.shapes.empty() && picture.labels.empty()) return 0;
  unlit.Begin(glm::ortho(0.f, pixels.x, 0.f, pixels.y));
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

  int calls = 0;
  const auto flush = [&](unsigned texture) {
    if (unlit.Flush(quads, texture) > 0) ++calls;
  };
  for (const Shape& s : picture.shapes) quads.Add(Corners(s.rect), kWhiteUv, s.color);
  flush(resources.White());
  for (const Label& label : picture.labels) {
    // Sizes step by two pixels, as the UI's do, so a window being resized does not rasterise
    // every frame.
    const int px = std::clamp(static_cast<int>(std::lround(label.pixelSize / 2.f)) * 2, TextCache::kMinPixelSize,
                              TextCache::kMaxPixelSize);
    const TextCache::Block* block =
        text.Get(label.text, label.bold ? kBoldFont : "", px, 0, TextCache::LineAlign::Center);
    if (!block) continue;
    // Whole pixels keep the glyphs as sharp as they were rasterised.
    const glm::vec2 lo = glm::round(label.centre - glm::vec2(block->size) * 0.5f);
    const Rect2D box{lo, lo + glm::vec2(block->size)};
    if (label.plate) {
      quads.Add(Corners({box.min - label.padding, box.max + label.padding}), kWhiteUv, *label.plate);
      flush(resources.White());
    }
    quads.Add(Corners(box), kTextUv, label.color);
    flush(block->texture);
  }
  return calls;
}

}  // namespace platform
