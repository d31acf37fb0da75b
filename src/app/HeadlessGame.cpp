/*
 * Plays the game without a window, at a fixed step, and turns the outcome into an exit status. Run
 * sets up sections, devices, engine and scene in that order, then lets PlayFixedStep run the
 * script and any remaining frames. Failed script commands and dumps are counted along the way, and
 * any count above zero becomes kRunFailed. Dumps go through WriteDump when a file was named,
 * otherwise to the output stream.
 */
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
#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "platform/storage/Settings.h"

namespace NALVEX::Gumbrawl {

namespace fs = std::filesystem;

int HeadlessGame::Run(const CommandLine::Options& options, std::ostream& out, std::ostream& /*err*/) {
  RegisterGameStateSections();
  // Removes the sections on every way out, including a scene that fails to load. Declared before
  // the devices and the engine, it is destroyed after them.
  struct SectionsReset {
    ~SectionsReset() { UnregisterGameStateSections(); }
  } sectionsReset;
  // Sounds play in the model (they count as playing) on a silent device.
  const RunDevices devices(std::make_unique<platform::NullAudioOutput>(), nullptr, "gumbrawl-headless",
                           RunDevices::AdClose::Itself);
  platform::Engine engine({.seed = options.seed, .settings = platform::Settings::Open(options.dataDir)});
  // The layout is the window's even without one: --width and --height give the screen.
  platform::Input::SetScreenSize({static_cast<float>(options.width), static_cast<float>(options.height)});
  if (!engine.LoadScene(options.scene)) return kRunFailed;  // logged; the command line checked the name
  platform::HeadlessRunner runner(engine, options.step);
  if (options.autoplay) Autoplay::Attach(engine);
  DesktopShortcuts::Attach(engine);

  int failures =
      PlayFixedStep(engine, runner, options, runner.FramesFor(CommandLine::kDefaultSeconds), out);
  if (!options.dumpState.empty() && !WriteDump(engine, options.dumpState)) ++failures;
  return failures == 0 ? 0 : kRunFailed;
}

int HeadlessGame::PlayFixedStep(platform::Engine& engine, platform::HeadlessRunner& runner,
                               const CommandLine::Options& options, std::uint64_t framesAlone,
                               std::ostream& out) {
  // With a dump file, each dump the script asks for replaces the last one; without, each is
  // written to the stream and flushed at once.
  const auto dump = [&]() -> bool {
    if (!options.dumpState.empty()) return WriteDump(engine, options.dumpState);
    out << platform::StateDump::ToString(engine, false) << std::flush;
    return static_cast<bool>(out);
  };
  // The smallest number of frames to run. Frames win over seconds, and a script given alone leaves
  // it at 0.
  std::uint64_t atLeast = 0;
  if (options.frames)
    atLeast = *options.frames;
  else if (options.seconds)
    atLeast = runner.FramesFor(*options.seconds);
  else if (!options.script)
    atLeast = framesAlone;

  int failures = 0;
  if (options.script) failures += runner.RunScript(*options.script, dump);
  // The counts are unsigned, so the test also prevents a wrap: after a 200-frame script with 300
  // wanted, 100 more run; after 400, none.
  if (runner.FramesRun() < atLeast) runner.RunFrames(atLeast - runner.FramesRun());
  return failures;
}

bool HeadlessGame::WriteDump(platform::Engine& engine, const fs::path& file) {
  fs::path temporary = file;
  temporary += ".tmp";
  {
    std::ofstream stream(temporary, std::ios::binary | std::ios::trunc);
    if (stream) stream << platform::StateDump::ToString(engine, true);
    // Closing flushes the buffer, so a write that fails only now still shows in the test below.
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
    // Logged before the removal, which overwrites ec.
    platform::Log::Write("gumbrawl: cannot write the state dump to '" + file.string() + "': " + ec.message());
    fs::remove(temporary, ec);
    return false;
  }
  return true;
}

}  // namespace NALVEX::Gumbrawl
