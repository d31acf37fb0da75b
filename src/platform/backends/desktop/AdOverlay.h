#pragma once
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/ads/AdFormat.h"
#include "platform/ads/SimulatedAdScreen.h"
#include "platform/ui/Rect2D.h"

namespace platform {

class Engine;
class UnlitProgram;
class GpuResources;
class QuadBatch;
class TextCache;

/// The desktop's top layer, drawn over everything else: the full-screen test advertisement
/// the installed ad service has on screen (Ads::Service()->Screen()), with its countdown and,
/// once it may close, a close button; and short notices ("Copied to the clipboard").
///
/// While an advertisement shows it takes the player's presses (DesktopInput hands them
/// over): a tap or click released on the close button, Escape, Enter, the gamepad's Start or
/// B close it through AdService::CloseAd. Layout is in reference units (kReference, scaled
/// with the window like the game's canvases); positions are drawable pixels from the
/// bottom-left. Times are the engine's real frame seconds (Engine::FrameRealDelta), held
/// frames included, so a fixed-step run draws the same picture every time. Main thread only.
class AdOverlay {
 public:
  /// The layout size the overlay is drawn for, in reference units.
  static constexpr glm::vec2 kReference{1280.f, 720.f};
  /// Real seconds a notice stays on screen.
  static constexpr double kNoticeSeconds = 2.5;
  /// Real seconds a notice takes to fade out at the end of its time.
  static constexpr double kNoticeFadeSeconds = 0.3;

  /// One flat rectangle of the picture, in drawable pixels.
  struct Shape {
    Rect2D rect;
    glm::vec4 color{1.f};
  };
  /// One line of text centred on `centre` (drawable pixels), `pixelSize` pixels tall; with a
  /// plate, a rectangle `padding` pixels wider all round is drawn under it first.
  struct Label {
    std::string text;
    glm::vec2 centre{0.f};
    float pixelSize = 16.f;
    glm::vec4 color{1.f};
    bool bold = false;
    std::optional<glm::vec4> plate;
    float padding = 0.f;
  };
  /// What one frame of the overlay shows, bottom layer first: shapes, then labels.
  struct Picture {
    /// An advertisement covers the whole screen.
    bool covering = false;
    std::vector<Shape> shapes;
    std::vector<Label> labels;
    /// Where the close button is, when it is shown.
    std::optional<Rect2D> closeButton;
  };

  AdOverlay() = default;
  AdOverlay(const AdOverlay&) = delete;
  AdOverlay& operator=(const AdOverlay&) = delete;

  /// Ages the notices by each frame's real seconds, held frames included, while `engine`
  /// lives. Call once, before its first frame; the overlay must outlive the engine.
  void Attach(Engine& engine);
  /// Moves the notices on by `realSeconds` real seconds (Attach does this every frame).
  void Advance(double realSeconds);
  /// Shows `text` for kNoticeSeconds real seconds, under any earlier notice still showing.
  void Notify(std::string text);
  /// Texts of the notices on screen, oldest first.
  std::vector<std::string> Notices() const;

  /// True while the installed ad service shows an advertisement (the overlay covers the
  /// screen and takes the presses).
  bool Covering() const;
  /// The picture for a `pixels`-sized drawable now: the service's advertisement, if one
  /// shows, under the notices.
  Picture Compose(glm::vec2 pixels);
  /// The same for an advertisement in the state `screen` (nothing of it when not showing).
  Picture Compose(const SimulatedAdScreen& screen, glm::vec2 pixels);

  /// Pointer `pointerId` went down (`down`) or up at `pixel` of a `pixels`-sized drawable; a
  /// press and release both on the close button close the advertisement.
  void Pointer(int pointerId, glm::vec2 pixel, bool down, glm::vec2 pixels);
  /// The pointer hovers at `pixel` (the close button lights up under it).
  void Hover(glm::vec2 pixel);
  /// Escape, Enter, the gamepad's Start or B: the close button's shortcut. False if the
  /// advertisement cannot close now (an interstitial still counting down).
  bool CloseShortcut();

  /// Draws Compose(pixels) into the current framebuffer with the renderer's quad batch,
  /// unlit program and text cache (leaves blending on, depth test and scissor off); returns
  /// the draw calls made. The GL context of those helpers must be current.
  int Draw(glm::ivec2 pixels, QuadBatch& quads, UnlitProgram& unlit, TextCache& text, GpuResources& resources);

 private:
  struct Notice {
    std::string text;
    double left = 0.0;  // real seconds still to show
  };
  void Watch(const SimulatedAdScreen& screen);

  std::vector<Notice> notices;
  // The countdown's whole length, learnt from the first look at each advertisement.
  AdId watched = 0;
  double countdownSeconds = 0.0;
  // Pointers that went down on the close button and have not come up.
  std::set<int> pressedOnClose;
  std::optional<glm::vec2> hover;
};

}  // namespace platform
