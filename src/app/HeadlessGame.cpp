#include "app/HeadlessGame.h"

#include <cstring>
#include <fstream>
#include <ostream>
#include <system_error>

#include "app/Autoplay.h"
#include "app/DesktopShortcuts.h"
#include "app/GameStateSections.h"
#include "app/RunDevices.h"
#include "platform/backends/headless/HeadlessRunner.h"
#include "platform/backends/headless/NullAudioOutput.h"
#include "platform/dump/StateDump.h"
#include "platform/core/Log.h"
#include "platform/replay/Recorder.h"
#include "platform/replay/ReplayPlayer.h"
#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "platform/storage/Settings.h"

namespace NALVEX::Gumbrawl {

namespace fs = std::filesystem;

int HeadlessGame::Run(const CommandLine::Options& options, std::ostream& out, std::ostream& err) {
  RegisterGameStateSections();
  struct SectionsReset {
    ~SectionsReset() { UnregisterGameStateSections(); }
  } sectionsReset;
  // Sounds play in the model (they count as playing) on a silent device.
  const RunDevices devices(std::make_unique<platform::NullAudioOutput>(), nullptr, "gumbrawl-headless",
                           RunDevices::AdClose::Itself);
  if (options.replay) return Replay(options, *options.replay, err);

  platform::Engine engine({.seed = options.seed, .settings = platform::Settings::Open(options.dataDir)});
  // The layout is the window's even without one: --width and --height give the screen.
  platform::Input::SetScreenSize({static_cast<float>(options.width), static_cast<float>(options.height)});
  std::unique_ptr<platform::Recorder> recorder;
  if (!HeadlessGame::StartRecording(engine, options, err, recorder)) return kRunFailed;
  if (!engine.LoadScene(options.scene)) return kRunFailed;  // logged; the command line checked the name
  platform::HeadlessRunner runner(engine, options.step);
  if (recorder) runner.SetAfterFrame([&recorder] { recorder->EndFrame(); });
  if (options.autoplay) Autoplay::Attach(engine);
  DesktopShortcuts::Attach(engine);

  int failures =
      PlayFixedStep(engine, runner, options, runner.FramesFor(CommandLine::kDefaultSeconds), out);
  return failures + Finish(engine, options, recorder.get()) == 0 ? 0 : kRunFailed;
}

bool HeadlessGame::StartRecording(platform::Engine& engine, const CommandLine::Options& options, std::ostream& err,
                                  std::unique_ptr<platform::Recorder>& recorder) {
  if (options.record.empty()) return true;
  std::string error;
  recorder = platform::Recorder::Start(engine,
                                       {.file = options.record,
                                        .build = std::string(CommandLine::BuildVersion()),
                                        .scene = options.scene,
                                        .seed = options.seed},
                                       error);
  if (!recorder) err << "gumbrawl: " << error << "\n";
  return recorder != nullptr;
}

int HeadlessGame::Finish(platform::Engine& engine, const CommandLine::Options& options, platform::Recorder* recorder) {
  int failures = 0;
  if (!options.dumpState.empty() && !WriteDump(engine, options.dumpState)) ++failures;
  if (recorder && !recorder->Finish(platform::StateDump::ToString(engine, true))) ++failures;
  return failures;
}

int HeadlessGame::Replay(const CommandLine::Options& options, const platform::Recording& recording, std::ostream& err,
                         const std::function<void(platform::Engine&)>& beforeScene,
                         const std::function<bool()>& stop) {
  platform::Engine engine({.seed = recording.header.seed, .settings = platform::ReplayPlayer::StartingSettings(recording)});
  platform::ReplayPlayer player(engine, recording);
  if (beforeScene) beforeScene(engine);
  if (!engine.LoadScene(recording.header.scene)) return kRunFailed;
  DesktopShortcuts::Attach(engine);
  const std::uint64_t last = options.frames ? *options.frames : recording.frames.size();
  while (player.FramesPlayed() < last && player.Step()) {
    if (stop && stop()) break;
  }
  int failures = player.Failures();
  if (!options.dumpState.empty() && !WriteDump(engine, options.dumpState)) ++failures;
  // Played whole, the replay knows the state the recorded run ended in.
  if (player.FramesPlayed() == recording.frames.size() &&
      platform::Recording::Digest(platform::StateDump::ToString(engine, true)) != recording.dumpDigest) {
    err << "gumbrawl: the replay ended in another state than the recorded run (" << recording.dumpDigest
        << " recorded)\n";
    ++failures;
  }
  return failures == 0 ? 0 : kRunFailed;
}

int HeadlessGame::PlayFixedStep(platform::Engine& engine, platform::HeadlessRunner& runner,
                               const CommandLine::Options& options, std::uint64_t framesAlone,
                               std::ostream& out) {
  const auto dump = [&]() -> bool {
    if (!options.dumpState.empty()) return WriteDump(engine, options.dumpState);
    out << platform::StateDump::ToString(engine, false) << std::flush;
    return static_cast<bool>(out);
  };
  std::uint64_t atLeast = 0;
  if (options.frames)
    atLeast = *options.frames;
  else if (options.seconds)
    atLeast = runner.FramesFor(*options.seconds);
  else if (!options.script)
    atLeast = framesAlone;

  int failures = 0;
  if (options.script) failures += runner.RunScript(*options.script, dump);
  if (runner.FramesRun() < atLeast) runner.RunFrames(atLeast - runner.FramesRun());
  return failures;
}

bool HeadlessGame::WriteDump(platform::Engine& engine, const fs::path& file) {
  fs::path temporary = file;
  temporary += ".tmp";
  {
    std::ofstream stream(temporary, std::ios::binary | std::ios::trunc);
    if (stream) stream << platform::StateDump::ToString(engine, true);
    stream.close();
    if (!stream) {
      platform::Log::Write("gumbrawl: cannot write the state dump to '" + temporary.string() +
                           "': " + std::strerror(errno));
      std::error_code ignored;
      fs::remove(temporary, ignored);
      return false;
    }
  }
  std::error_code ec;
  fs::rename(temporary, file, ec);
  if (ec) {
    platform::Log::Write("gumbrawl: cannot write the state dump to '" + file.string() + "': " + ec.message());
    fs::remove(temporary, ec);
    return false;
  }
  return true;
}

}  // namespace NALVEX::Gumbrawl
