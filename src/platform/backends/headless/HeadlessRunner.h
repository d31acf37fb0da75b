#pragma once
#include <cstdint>
#include <functional>
#include <utility>

namespace platform {

class Engine;
class Script;

/// The headless front end's frame driver: steps an engine on a fixed real-time step and
/// plays scripts into it. There is no window and no wall clock; a run is as fast as the
/// machine and repeats itself exactly for the same seed and script.
class HeadlessRunner {
 public:
  /// Real seconds per frame unless told otherwise.
  static constexpr double kDefaultStep = 1.0 / 60.0;

  /// Drives `engine`, which must outlive the runner, at `step` real seconds a frame
  /// (0 < step <= Clock::kMaxFrameDelta).
  explicit HeadlessRunner(Engine& engine, double step = kDefaultStep);

  /// Real seconds per frame.
  double Step() const { return step; }
  /// Frames that cover `seconds` real seconds, rounded up; a count within rounding noise of
  /// a whole number is that number (0.5 s at 1/60 s is 30 frames, not 31).
  std::uint64_t FramesFor(double seconds) const;
  /// Runs `count` frames.
  void RunFrames(std::uint64_t count);
  /// Frames run by this runner so far.
  std::uint64_t FramesRun() const { return framesRun; }
  /// Called after every frame the runner runs (a recorder's end of frame); empty: nothing.
  void SetAfterFrame(std::function<void()> call) { afterFrame = std::move(call); }

  /// Called by a `dump` command; returns false when the dump could not be written (logged).
  using DumpSink = std::function<bool()>;
  /// Runs every command of `script` in order, between frames. A command that fails at run
  /// time (no such object, a dump not written) logs "<file>:<line>: ..." and the run goes
  /// on. Returns how many commands failed.
  int RunScript(const Script& script, const DumpSink& dump);

 private:
  Engine& engine;
  double step;
  std::uint64_t framesRun = 0;
  std::function<void()> afterFrame;
};

}  // namespace platform
