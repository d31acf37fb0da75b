/*
 * Opens the game's SDL window with an OpenGL ES 3.0 context and turns SDL's event queue into
 * DesktopInput calls. Create starts SDL, then the window, then the context, and the destructor
 * takes them down in the opposite order. Attach hooks PumpEvents into the engine's frames. From
 * then on window, key, pointer and gamepad events update the window's own flags and sizes or go on
 * to DesktopInput, which decides between the game and the advertisement overlay. Sizes are kept
 * both in window points and in drawable pixels, and both reach DesktopInput together.
 */
#include "platform/backends/desktop/DesktopWindow.h"

#include <SDL.h>


#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/backends/desktop/DriverAllocationScope.h"
#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/scene/Engine.h"

namespace platform {

namespace {

// Not an owner: set as Create's last step, so a failed Create leaves it null and may be tried
// again, and cleared by that window's destructor.
DesktopWindow* gOpen = nullptr;

// A variable that exists but is empty counts as not set.
bool IsSet(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

// SDL falls back to drivers that show nothing (offscreen, dummy) when no display answers, and
// probing Wayland without a session prints to the terminal. Unless SDL_VIDEODRIVER picks a
// driver, only drivers that can show a window are tried, and only where their display is named.
// False (with SDL's reason) when none starts.
bool StartVideo(std::string& error) {
  // SDL reads the variable itself, so one start is enough; if the chosen driver fails, no other is
  // tried.
  if (IsSet("SDL_VIDEODRIVER")) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    error = SDL_GetError();
    return false;
  }
  std::string tried;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const std::string name = SDL_GetVideoDriver(i);
    if (name == "offscreen" || name == "dummy" || name == "evdev") continue;
    if (name == "x11" && !IsSet("DISPLAY")) continue;
    if (name == "wayland" && !IsSet("WAYLAND_DISPLAY")) continue;
    // Over the environment: an empty SDL_VIDEODRIVER would block an ordinary hint.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, name.c_str(), SDL_HINT_OVERRIDE);
    // The result is stored first so the hint is dropped whether or not the driver started, and
    // does not carry over to a later attempt.
    const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (started) return true;
    // Builds a list such as "x11: reason; wayland: reason", so the final message covers each
    // driver that was tried.
    tried += (tried.empty() ? "" : "; ") + name + ": " + SDL_GetError();
  }
  error = IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") ? "" : "neither DISPLAY nor WAYLAND_DISPLAY is set";
  if (!tried.empty()) error += (error.empty() ? "" : "; ") + tried;
  return false;
}


// Scancodes, not keycodes: WASD stays where it is on any keyboard layout.
Key KeyFromScancode(SDL_Scancode code) {
  // The three ranges count on Key listing its letters, digits 1 to 9 and F1 to F12 consecutively
  // in SDL's order: D is 3 after A in SDL, so it becomes Key::A + 3. Reordering Key would silently
  // remap the keyboard.
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
    return static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
  // SDL places 0 after 9, not before 1, so 0 is handled in the switch below.
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
    return static_cast<Key>(static_cast<int>(Key::Digit1) + (code - SDL_SCANCODE_1));
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
    return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDL_SCANCODE_F1));
  switch (code) {
    case SDL_SCANCODE_0: return Key::Digit0;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return Key::Enter;
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK: return Key::Escape;  // Android's back button arrives as AC_BACK
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT: return Key::RightShift;
    case SDL_SCANCODE_LCTRL: return Key::LeftCtrl;
    case SDL_SCANCODE_RCTRL: return Key::RightCtrl;
    case SDL_SCANCODE_LALT: return Key::LeftAlt;
    case SDL_SCANCODE_RALT: return Key::RightAlt;
    default: return Key::None;
  }
}

}  // namespace

// pad and padId change together. With no gamepad open padId is -1, an id no device has, so the id
// checks in PumpEvents also reject events when pad is null.
struct DesktopWindow::Devices {
  explicit Devices(const DesktopInput::Def& def) : input(def) {}
  DesktopInput input;
  SDL_GameController* pad = nullptr;
  SDL_JoystickID padId = -1;
};

DesktopWindow::DesktopWindow(const Def& def) : def(def), devices(std::make_unique<Devices>(def.input)) {}

// Returns nullptr with the reason in `error` when a stage fails; each failing path undoes the
// stages before it and shuts SDL down.
std::unique_ptr<DesktopWindow> DesktopWindow::Create(const Def& def, std::string& error) {
  PLATFORM_ASSERT(gOpen == nullptr, "only one DesktopWindow may be open at a time");
  const DriverAllocationScope driverStartUp;
  // Touches arrive as fingers; SDL's made-up mouse events for them would press twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  std::string why;
  bool started = SDL_Init(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) == 0;
  if (!started)
    why = SDL_GetError();
  else
    started = StartVideo(why);
  if (!started) {
    error = "no display for the game window (" + why + ")";
    // Needed even after a failed start: the controller and event subsystems may be running when
    // only video failed.
    SDL_Quit();
    return nullptr;
  }
  // These must be set before SDL_CreateWindow, because SDL chooses the window's pixel format from
  // them.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  // The hidden-fighter pass marks each fighter's pixels.
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

  std::unique_ptr<DesktopWindow> w(new DesktopWindow(def));
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (def.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* window = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        std::max(def.width, 1), std::max(def.height, 1), flags);
  if (!window) {
    error = std::string("cannot open the game window (") + SDL_GetError() + ")";
    SDL_Quit();
    return nullptr;
  }
  w->window = window;
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) {
    error = std::string("no OpenGL ES 3.0 context for the game window (") + SDL_GetError() + ")";
    SDL_DestroyWindow(window);
    // Returning destroys `w`; with the handle cleared, its destructor neither destroys the window
    // again nor calls SDL_Quit a second time.
    w->window = nullptr;
    SDL_Quit();
    return nullptr;
  }
  w->context = context;
  // Adaptive vsync first (a late frame shows at once), then plain vsync, else none.
  w->vsync = def.vsync && (SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0);
  if (!def.vsync) SDL_GL_SetSwapInterval(0);
  // Read back instead of taken from `def`, as fullscreen or a high-DPI screen can give other sizes
  // than those asked for.
  w->RefreshDrawableSize();
  gOpen = w.get();
  return w;
}

// The gamepad and the context go before the window, and SDL_Quit comes last because the calls
// above still need SDL. An object whose window never opened skips SDL_Quit.
DesktopWindow::~DesktopWindow() {
  if (devices && devices->pad) SDL_GameControllerClose(devices->pad);
  if (context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
  if (window) SDL_DestroyWindow(static_cast<SDL_Window*>(window));
  if (window || context) SDL_Quit();
  if (gOpen == this) gOpen = nullptr;
}

// The hooks capture `this`, so the window must outlive the engine's last frame. With `feedInput`
// false the events are still pumped, but only quit and window events have an effect.
void DesktopWindow::Attach(Engine& engine, bool feedInput) {
  Input::Attach(engine);
  attached = true;
  feedsInput = feedInput;
  // Create read the sizes before there was an engine to tell. SetGeometry passes the screen size
  // to Input, so this has to follow Input::Attach.
  if (feedsInput) devices->input.SetGeometry(windowSize, drawable);
  engine.AddFrameHook(FrameStep::PlatformEvents, [this] { PumpEvents(); });
  // Held frames pump too, so closing, resizing and key releases are noticed while the game is
  // held.
  engine.AddFrameHook(FrameStep::Held, [this] { PumpEvents(); });
}

void DesktopWindow::SetAdOverlay(AdOverlay* overlay) { devices->input.SetOverlay(overlay); }

void DesktopWindow::RefreshDrawableSize() {
  auto* w = static_cast<SDL_Window*>(window);
  int dw = 1, dh = 1, ww = 1, wh = 1;
  SDL_GL_GetDrawableSize(w, &dw, &dh);
  SDL_GetWindowSize(w, &ww, &wh);
  drawable = {std::max(dw, 1), std::max(dh, 1)};
  windowSize = {std::max(ww, 1), std::max(wh, 1)};
  // Both sizes are needed to convert pointers. With a 1280x720 window and a 2560x1440 drawable, a
  // mouse at (640, 180) becomes pixel (1280, 1440 - 360 = 1080), counted from the bottom.
  if (attached && feedsInput) devices->input.SetGeometry(windowSize, drawable);
}

void DesktopWindow::PumpEvents() {
  DesktopInput& input = devices->input;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    // Unwanted events are still taken off the queue, so they do not pile up.
    if (!feedsInput && e.type != SDL_QUIT && e.type != SDL_WINDOWEVENT) continue;
    switch (e.type) {
      case SDL_QUIT: quitRequested = true; break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN: minimized = true; break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED:
          case SDL_WINDOWEVENT_SHOWN: minimized = false; break;
          // SDL sends this for size changes made by the program as well as by the user, unlike its
          // RESIZED event.
          case SDL_WINDOWEVENT_SIZE_CHANGED: RefreshDrawableSize(); break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            if (feedsInput) input.ReleaseAll();
            break;
          default: break;
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        // Without this, holding F11 would flip fullscreen on each repeat.
        if (e.key.repeat) break;
        const Key key = KeyFromScancode(e.key.keysym.scancode);
        if (e.type == SDL_KEYDOWN && key == Key::F11) SetFullscreen(!IsFullscreen());
        input.KeyEvent(key, e.type == SDL_KEYDOWN);
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        input.MouseButton({static_cast<float>(e.button.x), static_cast<float>(e.button.y)},
                          e.type == SDL_MOUSEBUTTONDOWN);
        break;
      case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
        // Undoes the system's reversed scrolling: a flipped y of -1 becomes +1, away from the
        // player.
        const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
        input.MouseWheel(flip * glm::vec2(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)));
        break;
      }
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        input.MouseMove({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP:
        // Down and motion both pass true; DesktopInput tells them apart by whether it already
        // knows the finger's id.
        input.Finger(e.tfinger.fingerId, {e.tfinger.x, e.tfinger.y}, e.type != SDL_FINGERUP);
        break;
      case SDL_CONTROLLERDEVICEADDED:
        if (!devices->pad) {
          // Here `which` is a device index, while the other controller events carry an instance
          // id, hence the lookup stored in padId. Later gamepads are ignored while one is open.
          devices->pad = SDL_GameControllerOpen(e.cdevice.which);
          if (devices->pad) {
            devices->padId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(devices->pad));
            const char* name = SDL_GameControllerName(devices->pad);
            Log::Info(std::string("DesktopWindow: game controller '") + (name ? name : "?") + "' connected");
          }
        }
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        if (devices->pad && e.cdevice.which == devices->padId) {
          SDL_GameControllerClose(devices->pad);
          devices->pad = nullptr;
          devices->padId = -1;
          input.PadRemoved();
        }
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP: {
        if (e.cbutton.which != devices->padId) break;
        const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
        using Pad = platform::PadButton;
        switch (e.cbutton.button) {
          case SDL_CONTROLLER_BUTTON_A: input.PadButtonEvent(Pad::A, down); break;
          case SDL_CONTROLLER_BUTTON_B: input.PadButtonEvent(Pad::B, down); break;
          case SDL_CONTROLLER_BUTTON_X: input.PadButtonEvent(Pad::X, down); break;
          case SDL_CONTROLLER_BUTTON_Y: input.PadButtonEvent(Pad::Y, down); break;
          case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: input.PadButtonEvent(Pad::LeftShoulder, down); break;
          case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: input.PadButtonEvent(Pad::RightShoulder, down); break;
          case SDL_CONTROLLER_BUTTON_START: input.PadButtonEvent(Pad::Start, down); break;
          default: break;
        }
        break;
      }
      case SDL_CONTROLLERAXISMOTION:
        if (e.caxis.which != devices->padId) break;
        // An event reports one axis, but PadStick needs the pair, so a change in either reads
        // both.
        if (e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX && e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY) break;
        // SDL's range is -32768 to 32767, so full left comes out just past -1; PadStick clamps it.
        input.PadStick({SDL_GameControllerGetAxis(devices->pad, SDL_CONTROLLER_AXIS_LEFTX) / 32767.f,
                        SDL_GameControllerGetAxis(devices->pad, SDL_CONTROLLER_AXIS_LEFTY) / 32767.f});
        break;
      default: break;
    }
  }
}

// With a null event SDL leaves what arrived in the queue for PumpEvents. A negative time becomes 0
// and returns at once.
void DesktopWindow::WaitForEvent(int milliseconds) { SDL_WaitEventTimeout(nullptr, std::max(milliseconds, 0)); }

void DesktopWindow::Present() { SDL_GL_SwapWindow(static_cast<SDL_Window*>(window)); }

bool DesktopWindow::IsFullscreen() const {
  // SDL's desktop flag also contains the plain fullscreen bit, so the test is true for either kind
  // of fullscreen.
  return (SDL_GetWindowFlags(static_cast<SDL_Window*>(window)) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void DesktopWindow::SetFullscreen(bool on) {
  if (SDL_SetWindowFullscreen(static_cast<SDL_Window*>(window), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    Log::Write(std::string("DesktopWindow: cannot switch fullscreen: ") + SDL_GetError());
  // Runs after a failure too, and keeps sizes current without waiting for SDL's size event.
  RefreshDrawableSize();
}

std::string DesktopWindow::VideoDriver() const {
  const char* name = SDL_GetCurrentVideoDriver();
  return name ? name : "";
}

// The counter's starting point is arbitrary, so only differences between two readings mean
// anything.
double DesktopWindow::Seconds() {
  static const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  return static_cast<double>(SDL_GetPerformanceCounter()) / frequency;
}

}  // namespace platform
