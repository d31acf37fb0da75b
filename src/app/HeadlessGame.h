#pragma once
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>

#include "app/CommandLine.h"

#include <cstdint>

namespace platform {
class Engine;
class HeadlessRunner;
class Recorder;
class Recording;
}

namespace NALVEX::Gumbrawl {

/// One headless run of the game from a checked command line: opens the stored settings,
/// starts the engine in the chosen scene, plays the script, bounds the run, writes dumps.
///
/// Length of a run: with --frames N (or --seconds S) the run lasts at least N frames; a
/// script always runs to its end, and the run continues after it until N frames have run.
/// A script alone ends with its last command; nothing at all runs kDefaultSeconds.
class HeadlessGame {
 public:
  /// Exit status of a run in which a script command failed or a dump was not written.
  static constexpr int kRunFailed = 1;

  /// Runs `options`; `out` takes the dumps that have no --dump-state file (one JSON object a
  /// line), `err` the notes for the user. Returns the exit status (0, or kRunFailed).
  static int Run(const CommandLine::Options& options, std::ostream& out, std::ostream& err);

  /// Plays the fixed-step part of a run on `runner`: the script with its dumps, then frames
  /// up to --frames / --seconds; `framesAlone` frames when neither nor a script is given.
  /// Returns the number of failed script commands and dumps.
  static int PlayFixedStep(platform::Engine& engine, platform::HeadlessRunner& runner,
                           const CommandLine::Options& options, std::uint64_t framesAlone, std::ostream& out);

  /// Plays `recording` back (the first --frames N frames, else all): a fresh engine with its
  /// seed and starting settings, its scene, its frames. `beforeScene` prepares the engine
  /// before the scene loads (a window's drawing); `stop` ends the replay early (a closed
  /// window). Writes --dump-state at the end; a replay played whole whose final dump is not
  /// the recorded run's says so on `err`. Returns the exit status (0, or kRunFailed).
  static int Replay(const CommandLine::Options& options, const platform::Recording& recording, std::ostream& err,
                    const std::function<void(platform::Engine&)>& beforeScene = {},
                    const std::function<bool()>& stop = {});

  /// With --record, starts recording `engine` (made, its scene not loaded yet) into `recorder`;
  /// false, with one line on `err`, when the file cannot be written.
  static bool StartRecording(platform::Engine& engine, const CommandLine::Options& options, std::ostream& err,
                             std::unique_ptr<platform::Recorder>& recorder);

  /// The end of a run: --dump-state, then the recording's end line with the final dump's
  /// digest. Returns the number of failures.
  static int Finish(platform::Engine& engine, const CommandLine::Options& options, platform::Recorder* recorder);

  /// Writes the pretty dump of `engine` to `file` whole (through a temporary file and a
  /// rename, so a reader never sees half a dump); false, logged, if it cannot.
  static bool WriteDump(platform::Engine& engine, const std::filesystem::path& file);
};

}  // namespace NALVEX::Gumbrawl
