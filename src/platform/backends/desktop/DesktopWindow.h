#pragma once
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "platform/backends/desktop/DesktopInput.h"

namespace platform {

class AdOverlay;
class Engine;

/// The desktop game's window: an SDL2 window with an OpenGL ES 3.0 context (resizable,
/// high-DPI aware, vsync when asked), and its devices. Its event pump feeds platform::Input:
/// keys, the mouse and fingers as pointers (drawable pixels, origin bottom-left), the first
/// game controller (left stick → the "Horizontal"/"Vertical" overrides, the attack button (A unless
/// Input has another) → `attackKey`, Start → Enter), and the screen size. F11 toggles fullscreen. One window at a
/// time; it lives until its owner drops it, and the GL context with it.
///
/// The pump runs in held frames too (a full-screen advertisement): quitting, resizing and
/// minimising work under it, and the presses go to the advertisement's overlay.
class DesktopWindow {
 public:
  struct Def {
    std::string title = "Gumbrawl";
    /// How keys, gamepad and pointers reach platform::Input.
    DesktopInput::Def input{};
    /// Window size in screen points; the drawable may have more pixels on high-DPI screens.
    int width = 1280;
    int height = 720;
    /// Wait for the display's refresh at each Present.
    bool vsync = true;
    bool fullscreen = false;
  };

  /// A new window with a current GLES 3 context; nullptr with `error` set (one line) when no
  /// display, window or context can be had.
  static std::unique_ptr<DesktopWindow> Create(const Def& def, std::string& error);
  ~DesktopWindow();
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  /// Attaches platform::Input and runs PumpEvents at FrameStep::PlatformEvents of every
  /// frame of `engine`, and at FrameStep::Held of held ones. Call before the first frame.
  /// Without `feedInput` (a replay plays in the window) the devices and the window's size
  /// never reach platform::Input: only quitting, minimising and resizing the drawable work.
  void Attach(Engine& engine, bool feedInput = true);
  /// Presses go to `overlay` while it covers the screen (nullptr: never); it must outlive
  /// the window or be unset first.
  void SetAdOverlay(AdOverlay* overlay);
  /// Handles every pending window and device event now.
  void PumpEvents();
  /// Sleeps until an event arrives or `milliseconds` pass (idle while minimised).
  void WaitForEvent(int milliseconds);
  /// Shows what was drawn (swaps the buffers).
  void Present();

  /// The player closed the window (or the system asked the game to quit).
  bool QuitRequested() const { return quitRequested; }
  /// The window is minimised or hidden: the driver skips frames until it comes back.
  bool IsMinimized() const { return minimized; }
  /// The GL drawable in pixels (at least 1 × 1).
  glm::ivec2 DrawableSize() const { return drawable; }
  bool IsFullscreen() const;
  void SetFullscreen(bool on);
  /// Whether Present waits for the display (vsync was granted).
  bool HasVsync() const { return vsync; }
  /// The name SDL gives the video driver in use ("x11", "wayland", "offscreen", ...).
  std::string VideoDriver() const;

  /// Real seconds since an arbitrary start, from the high-resolution counter.
  static double Seconds();

 private:
  struct Devices;
  explicit DesktopWindow(const Def& def);
  void RefreshDrawableSize();

  Def def;
  void* window = nullptr;   // SDL_Window
  void* context = nullptr;  // SDL_GLContext
  std::unique_ptr<Devices> devices;
  glm::ivec2 drawable{1, 1};
  glm::ivec2 windowSize{1, 1};
  bool quitRequested = false;
  bool minimized = false;
  bool vsync = false;
  bool attached = false;  // platform::Input belongs to an engine; sizes wait for one
  bool feedsInput = true;
};

}  // namespace platform
