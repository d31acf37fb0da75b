#include "app/WebGame.h"

#include <emscripten.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

#include "app/Autoplay.h"
#include "app/DesktopShortcuts.h"
#include "app/GameStateSections.h"
#include "app/RunDevices.h"
#include "platform/audio/OpenALAudioOutput.h"
#include "platform/backends/desktop/AdOverlay.h"
#include "platform/backends/desktop/DesktopWindow.h"
#include "platform/backends/desktop/FrameTimer.h"
#include "platform/backends/desktop/GlesRenderer.h"
#include "platform/backends/web/WebOs.h"
#include "platform/dump/StateDump.h"
#include "platform/scene/Engine.h"
#include "platform/storage/Settings.h"

namespace NALVEX::Gumbrawl {

namespace {

// Everything one page's game needs. The browser calls each frame long after Run returned, and
// the stack Run had is reused by then, so all of it lives here, on the heap, for the page's life.
struct WebRun {
  std::unique_ptr<platform::DesktopWindow> window;
  std::unique_ptr<platform::GlesRenderer> renderer;
  platform::AdOverlay overlay;
  std::unique_ptr<RunDevices> devices;
  std::unique_ptr<platform::Engine> engine;
  std::optional<platform::FrameTimer> timer;
};

WebRun* gRun = nullptr;

void Frame(void* data) {
  WebRun& run = *static_cast<WebRun*>(data);
  const double now = platform::DesktopWindow::Seconds();
  // A hidden tab gets no frames at all; the timer clamps the gap like any other stall.
  if (const std::optional<double> delta = run.timer->Next(now, run.window->IsMinimized())) {
    run.engine->Frame(*delta);
  } else {
    run.window->PumpEvents();
  }
}

}  // namespace

int WebGame::Run(const CommandLine::Options& options, std::ostream& err) {
  auto run = std::make_unique<WebRun>();
  std::string error;
  // The canvas follows the page (its CSS size times the pixel ratio); these are a first size only.
  run->window = platform::DesktopWindow::Create({.width = options.width, .height = options.height, .vsync = true}, error);
  if (!run->window) {
    err << "gumbrawl: " << error << "\n";
    return kRunFailed;
  }
  run->renderer = platform::GlesRenderer::Create(
      {.renderScale = options.renderScale,
       .samples = options.samples,
       .shadows = options.shadows,
       .rendererName = platform::WebGlRenderer()},
      error);
  if (!run->renderer) {
    err << "gumbrawl: " << error << "\n";
    return kRunFailed;
  }
  platform::AdOverlay& overlay = run->overlay;
  run->renderer->SetOverlay(&overlay);
  run->window->SetAdOverlay(&overlay);
  RegisterGameStateSections();
  run->devices = std::make_unique<RunDevices>(
      std::make_unique<platform::OpenALAudioOutput>(),
      std::make_unique<platform::WebOs>([&overlay](std::string text) { overlay.Notify(std::move(text)); }),
      "gumbrawl-web", RunDevices::AdClose::ByPlayer);

  run->engine = std::make_unique<platform::Engine>(
      platform::Engine::Def{.seed = options.seed, .settings = platform::Settings::Open(options.dataDir)});
  platform::Engine& engine = *run->engine;
  engine.GetSettings().SetOnSaved(platform::SyncWebSaves);
  run->window->Attach(engine);
  overlay.Attach(engine);
  WebRun* state = run.get();
  const auto draw = [state] {
    state->renderer->Render(state->engine->ActiveScene(), state->window->DrawableSize());
    state->window->Present();
  };
  engine.AddFrameHook(platform::FrameStep::Render, draw);
  engine.AddFrameHook(platform::FrameStep::Held, draw);
  if (!engine.LoadScene(options.scene)) return kRunFailed;
  if (options.autoplay) Autoplay::Attach(engine);
  DesktopShortcuts::Attach(engine);

  run->timer.emplace(platform::DesktopWindow::Seconds());
  // Owned by the page from here on: the browser's frame callback is the loop.
  gRun = run.release();
  emscripten_set_main_loop_arg(Frame, gRun, 0, false);
  return 0;
}

}  // namespace NALVEX::Gumbrawl

// The state dump of the running game, as the headless game writes it (one line of JSON), for the
// page's tests: where the buttons are, what the scene is, how many frames ran. Valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* gumbrawl_state_json() {
  static std::string text;
  text = NALVEX::Gumbrawl::gRun ? platform::StateDump::ToString(*NALVEX::Gumbrawl::gRun->engine, false) : "null";
  return text.c_str();
}
