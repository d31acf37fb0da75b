#include "platform/backends/desktop/DesktopWindow.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/scene/Engine.h"

namespace platform {

namespace {

DesktopWindow* gOpen = nullptr;

// Who holds a key: the key itself, the alias key standing in for it, the gamepad.
constexpr unsigned kFromKeyboard = 1u << 0;
constexpr unsigned kFromAlias = 1u << 1;
constexpr unsigned kFromGamepad = 1u << 2;

// Scancodes, not keycodes: WASD stays where it is on any keyboard layout.
Key KeyFromScancode(SDL_Scancode code) {
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
    return static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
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

float StickValue(Sint16 raw, float deadZone) {
  const float v = std::clamp(static_cast<float>(raw) / 32767.f, -1.f, 1.f);
  return std::abs(v) < deadZone ? 0.f : v;
}

}  // namespace

struct DesktopWindow::Devices {
  std::array<unsigned, kKeyCount> holders{};
  SDL_GameController* pad = nullptr;
  SDL_JoystickID padId = -1;
  bool stickOverriding = false;
  // Finger ids are 64-bit and arbitrary; pointers get small ids after the mouse's.
  std::map<SDL_FingerID, int> fingers;
  int nextFinger = Input::kMousePointer + 1;
};

DesktopWindow::DesktopWindow(const Def& def) : def(def), devices(std::make_unique<Devices>()) {}

std::unique_ptr<DesktopWindow> DesktopWindow::Create(const Def& def, std::string& error) {
  PLATFORM_ASSERT(gOpen == nullptr, "only one DesktopWindow may be open at a time");
  // Touches arrive as fingers; SDL's made-up mouse events for them would press twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
    error = std::string("no display for the game window (") + SDL_GetError() + ")";
    SDL_Quit();
    return nullptr;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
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
    w->window = nullptr;
    SDL_Quit();
    return nullptr;
  }
  w->context = context;
  // Adaptive vsync first (a late frame shows at once), then plain vsync, else none.
  w->vsync = def.vsync && (SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0);
  if (!def.vsync) SDL_GL_SetSwapInterval(0);
  w->RefreshDrawableSize();
  gOpen = w.get();
  return w;
}

DesktopWindow::~DesktopWindow() {
  if (devices && devices->pad) SDL_GameControllerClose(devices->pad);
  if (context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
  if (window) SDL_DestroyWindow(static_cast<SDL_Window*>(window));
  if (window || context) SDL_Quit();
  if (gOpen == this) gOpen = nullptr;
}

void DesktopWindow::Attach(Engine& engine) {
  Input::Attach(engine);
  attached = true;
  Input::SetScreenSize(glm::vec2(drawable));
  engine.AddFrameHook(FrameStep::PlatformEvents, [this] { PumpEvents(); });
}

void DesktopWindow::RefreshDrawableSize() {
  auto* w = static_cast<SDL_Window*>(window);
  int dw = 1, dh = 1, ww = 1, wh = 1;
  SDL_GL_GetDrawableSize(w, &dw, &dh);
  SDL_GetWindowSize(w, &ww, &wh);
  drawable = {std::max(dw, 1), std::max(dh, 1)};
  windowSize = {std::max(ww, 1), std::max(wh, 1)};
  if (attached) Input::SetScreenSize(glm::vec2(drawable));
}

void DesktopWindow::SetPointerFromWindow(int pointerId, float windowX, float windowY, bool down) {
  // Events come in window points from the top; the UI works in drawable pixels from the bottom.
  const glm::vec2 scale = glm::vec2(drawable) / glm::vec2(windowSize);
  Input::SetPointer(pointerId, {windowX * scale.x, static_cast<float>(drawable.y) - windowY * scale.y}, down);
}

void DesktopWindow::HoldKey(Key key, unsigned source, bool down) {
  if (key == Key::None) return;
  unsigned& holders = devices->holders[static_cast<std::size_t>(key)];
  const bool wasHeld = holders != 0;
  holders = down ? (holders | source) : (holders & ~source);
  if ((holders != 0) != wasHeld) Input::SetKeyState(key, holders != 0);
}

void DesktopWindow::PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: quitRequested = true; break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN: minimized = true; break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED:
          case SDL_WINDOWEVENT_SHOWN: minimized = false; break;
          case SDL_WINDOWEVENT_SIZE_CHANGED: RefreshDrawableSize(); break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            // Keys let go while another window has focus would otherwise stay held.
            devices->holders.fill(0);
            mouseDown = false;
            Input::ReleaseAll();
            devices->stickOverriding = false;
            break;
          default: break;
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        const bool down = e.type == SDL_KEYDOWN;
        if (e.key.repeat) break;
        const Key key = KeyFromScancode(e.key.keysym.scancode);
        if (down && key == Key::F11) SetFullscreen(!IsFullscreen());
        HoldKey(key, kFromKeyboard, down);
        if (key != Key::None && key == def.attackAlias) HoldKey(def.attackKey, kFromAlias, down);
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        mouseDown = e.type == SDL_MOUSEBUTTONDOWN;
        SetPointerFromWindow(Input::kMousePointer, static_cast<float>(e.button.x),
                             static_cast<float>(e.button.y), mouseDown);
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        SetPointerFromWindow(Input::kMousePointer, static_cast<float>(e.motion.x),
                             static_cast<float>(e.motion.y), mouseDown);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        auto [it, added] = devices->fingers.try_emplace(e.tfinger.fingerId, devices->nextFinger);
        if (added) ++devices->nextFinger;
        // Finger positions are fractions of the window.
        SetPointerFromWindow(it->second, e.tfinger.x * static_cast<float>(windowSize.x),
                             e.tfinger.y * static_cast<float>(windowSize.y), e.type != SDL_FINGERUP);
        if (e.type == SDL_FINGERUP) devices->fingers.erase(it);
        if (devices->fingers.empty()) devices->nextFinger = Input::kMousePointer + 1;
        break;
      }
      case SDL_CONTROLLERDEVICEADDED:
        if (!devices->pad) {
          devices->pad = SDL_GameControllerOpen(e.cdevice.which);
          if (devices->pad) {
            devices->padId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(devices->pad));
            Log::Write(std::string("DesktopWindow: game controller '") +
                       (SDL_GameControllerName(devices->pad) ? SDL_GameControllerName(devices->pad) : "?") + "' connected");
          }
        }
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        if (devices->pad && e.cdevice.which == devices->padId) {
          SDL_GameControllerClose(devices->pad);
          devices->pad = nullptr;
          devices->padId = -1;
          HoldKey(def.attackKey, kFromGamepad, false);
          HoldKey(Key::Enter, kFromGamepad, false);
          if (devices->stickOverriding) {
            Input::ClearAxisOverride("Horizontal");
            Input::ClearAxisOverride("Vertical");
            devices->stickOverriding = false;
          }
        }
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP: {
        if (e.cbutton.which != devices->padId) break;
        const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
        if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A) HoldKey(def.attackKey, kFromGamepad, down);
        if (e.cbutton.button == SDL_CONTROLLER_BUTTON_START) HoldKey(Key::Enter, kFromGamepad, down);
        break;
      }
      case SDL_CONTROLLERAXISMOTION: {
        if (e.caxis.which != devices->padId) break;
        if (e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX && e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY) break;
        const float x = StickValue(SDL_GameControllerGetAxis(devices->pad, SDL_CONTROLLER_AXIS_LEFTX), def.stickDeadZone);
        // The stick's y grows downwards; "Vertical" grows forwards.
        const float y = -StickValue(SDL_GameControllerGetAxis(devices->pad, SDL_CONTROLLER_AXIS_LEFTY), def.stickDeadZone);
        if (x != 0.f || y != 0.f) {
          Input::SetAxisOverride("Horizontal", x);
          Input::SetAxisOverride("Vertical", y);
          devices->stickOverriding = true;
        } else if (devices->stickOverriding) {
          // A stick at rest hands the axes back to the keyboard.
          Input::ClearAxisOverride("Horizontal");
          Input::ClearAxisOverride("Vertical");
          devices->stickOverriding = false;
        }
        break;
      }
      default: break;
    }
  }
}

void DesktopWindow::WaitForEvent(int milliseconds) { SDL_WaitEventTimeout(nullptr, std::max(milliseconds, 0)); }

void DesktopWindow::Present() { SDL_GL_SwapWindow(static_cast<SDL_Window*>(window)); }

bool DesktopWindow::IsFullscreen() const {
  return (SDL_GetWindowFlags(static_cast<SDL_Window*>(window)) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void DesktopWindow::SetFullscreen(bool on) {
  if (SDL_SetWindowFullscreen(static_cast<SDL_Window*>(window), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    Log::Write(std::string("DesktopWindow: cannot switch fullscreen: ") + SDL_GetError());
  RefreshDrawableSize();
}

std::string DesktopWindow::VideoDriver() const {
  const char* name = SDL_GetCurrentVideoDriver();
  return name ? name : "";
}

double DesktopWindow::Seconds() {
  static const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  return static_cast<double>(SDL_GetPerformanceCounter()) / frequency;
}

}  // namespace platform
