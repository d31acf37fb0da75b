#include "app/DesktopGame.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>

#include "app/Autoplay.h"
#include "app/DesktopShortcuts.h"
#include "app/GameStateSections.h"
#include "app/HeadlessGame.h"
#include "app/RunDevices.h"
#include "platform/audio/OpenALAudioOutput.h"
#include "platform/backends/desktop/AdOverlay.h"
#include "platform/audio/AudioSystem.h"
#include "platform/backends/desktop/DesktopWindow.h"
#include "platform/backends/desktop/FrameTimer.h"
#include "platform/backends/desktop/GlesRenderer.h"
#include "platform/backends/desktop/Screenshot.h"
#include "platform/backends/desktop/SdlOs.h"
#include "platform/backends/headless/HeadlessRunner.h"
#include "platform/os/Os.h"
#include "platform/replay/Recorder.h"
#include "platform/replay/Recording.h"
#include "platform/scene/Engine.h"
#include "platform/storage/Settings.h"
#include "platform/time/Clock.h"

namespace NALVEX::Gumbrawl {

namespace {

// Shortest real-time frame: without vsync 60 a second; with it the display paces the loop, and
// this only stops a driver that grants vsync without waiting (offscreen) from spinning.
constexpr double kFrameWithoutVsync = 1.0 / 60.0;
constexpr double kFrameWithVsync = 1.0 / 240.0;
// How long a minimised window sleeps between looks at its events, in milliseconds.
constexpr int kMinimizedWaitMs = 100;

void SleepUntil(double deadline) {
  const double left = deadline - platform::DesktopWindow::Seconds();
  if (left > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
}

void RunRealTime(platform::Engine& engine, platform::DesktopWindow& window, platform::Recorder* recorder) {
  platform::FrameTimer timer(platform::DesktopWindow::Seconds());
  while (!window.QuitRequested()) {
    const double now = platform::DesktopWindow::Seconds();
    const std::optional<double> delta = timer.Next(now, window.IsMinimized());
    if (!delta) {
      // No frames run, so nothing would stop a looping sound: the device rests with the game.
      platform::AudioSystem::HoldDevice();
      window.WaitForEvent(kMinimizedWaitMs);
      window.PumpEvents();
      continue;
    }
    engine.Frame(*delta);
    if (recorder) recorder->EndFrame();
    SleepUntil(now + (window.HasVsync() ? kFrameWithVsync : kFrameWithoutVsync));
  }
}

}  // namespace

int DesktopGame::Run(const CommandLine::Options& options, std::ostream& out, std::ostream& err) {
  const bool replay = options.replay != nullptr;
  const bool fixedStep = options.frames || options.seconds || options.script || !options.screenshot.empty();
  const bool paced = (fixedStep || replay) && options.screenshot.empty();

  // A replay shows the screen it was recorded on, unless told otherwise.
  int width = options.width, height = options.height;
  if (replay && !options.sizeGiven) {
    width = static_cast<int>(options.replay->header.screen.x);
    height = static_cast<int>(options.replay->header.screen.y);
  }
  // The window comes first: without one nothing else is opened, stored settings included.
  std::string error;
  std::unique_ptr<platform::DesktopWindow> window =
      platform::DesktopWindow::Create({.width = width, .height = height, .vsync = !fixedStep && !replay}, error);
  if (!window) {
    err << "gumbrawl: " << error << " (try --headless)\n";
    return kRunFailed;
  }
  std::unique_ptr<platform::GlesRenderer> renderer = platform::GlesRenderer::Create(
      {.renderScale = options.renderScale, .samples = options.samples, .shadows = options.shadows}, error);
  if (!renderer) {
    err << "gumbrawl: " << error << "\n";
    return kRunFailed;
  }

  // Advertisements and the OS's notices are drawn over every frame and closed by the player.
  platform::AdOverlay overlay;
  renderer->SetOverlay(&overlay);
  window->SetAdOverlay(&overlay);

  RegisterGameStateSections();
  struct SectionsReset {
    ~SectionsReset() { UnregisterGameStateSections(); }
  } sectionsReset;
  // A replay opens nothing outside the process: what the game asks of the OS is only recorded.
  std::unique_ptr<platform::OsBackend> os;
  if (!replay) os = std::make_unique<platform::SdlOs>([&overlay](std::string text) { overlay.Notify(std::move(text)); });
  const RunDevices devices(std::make_unique<platform::OpenALAudioOutput>(), std::move(os), "gumbrawl-desktop",
                           RunDevices::AdClose::ByPlayer);
  double frameStart = platform::DesktopWindow::Seconds();
  const auto addDrawing = [&](platform::Engine& engine) {
    const auto draw = [&] {
      // A window closed during a scripted run stops showing it; the run itself still ends whole.
      if (window->QuitRequested()) return;
      renderer->Render(engine.ActiveScene(), window->DrawableSize());
      window->Present();
      if (paced) {
        SleepUntil(frameStart + (replay ? engine.FrameRealDelta() : options.step));
        frameStart = platform::DesktopWindow::Seconds();
      }
    };
    // Held frames (under an advertisement) draw too: the scene as it stood, the overlay over it.
    engine.AddFrameHook(platform::FrameStep::Render, draw);
    engine.AddFrameHook(platform::FrameStep::Held, draw);
  };

  if (replay) {
    // The recorded input plays; the window's own devices feed nothing meanwhile.
    return HeadlessGame::Replay(
        options, *options.replay, err,
        [&](platform::Engine& engine) {
          window->Attach(engine, /*feedInput=*/false);
          overlay.Attach(engine);
          addDrawing(engine);
        },
        [&] { return window->QuitRequested(); });
  }

  platform::Engine engine({.seed = options.seed, .settings = platform::Settings::Open(options.dataDir)});
  window->Attach(engine);
  overlay.Attach(engine);
  std::unique_ptr<platform::Recorder> recorder;
  if (!HeadlessGame::StartRecording(engine, options, err, recorder)) return kRunFailed;
  addDrawing(engine);
  if (!engine.LoadScene(options.scene)) return kRunFailed;
  if (options.autoplay) Autoplay::Attach(engine);
  // After the scene and the bot, as in a headless run: the shortcuts see the same input in both.
  DesktopShortcuts::Attach(engine);

  int failures = 0;
  if (fixedStep) {
    platform::HeadlessRunner runner(engine, options.step);
    if (recorder) runner.SetAfterFrame([&recorder] { recorder->EndFrame(); });
    // A screenshot alone is the first frame, drawn.
    failures += HeadlessGame::PlayFixedStep(engine, runner, options, 1, out);
  } else {
    RunRealTime(engine, *window, recorder.get());
  }

  if (!options.screenshot.empty()) {
    // The state is the end of the last frame; drawing it again gives that frame's picture.
    renderer->Render(engine.ActiveScene(), window->DrawableSize());
    if (!platform::Screenshot::Capture(options.screenshot, window->DrawableSize(), error)) {
      err << "gumbrawl: " << error << "\n";
      ++failures;
    }
  }
  failures += HeadlessGame::Finish(engine, options, recorder.get());
  return failures == 0 ? 0 : kRunFailed;
}

}  // namespace NALVEX::Gumbrawl
