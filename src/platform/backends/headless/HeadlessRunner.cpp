/*
 * Steps an engine by a fixed amount of time and plays script commands into it. Waits are turned
 * into whole frames and run at once; the other commands change input, ads, network or options
 * between frames, and take effect without running a frame themselves. A failed command is counted
 * and logged, and the script carries on.
 */
#include "platform/backends/headless/HeadlessRunner.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/backends/headless/Script.h"
#include "platform/backends/headless/ScriptedInput.h"
#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/replay/Recorder.h"
#include "platform/scene/Engine.h"
#include "platform/time/Clock.h"

namespace platform {

HeadlessRunner::HeadlessRunner(Engine& engine, double step) : engine(engine), step(step) {
  PLATFORM_ASSERT(step > 0.0 && step <= Clock::kMaxFrameDelta,
                  "HeadlessRunner: the step must be above 0 and at most Clock::kMaxFrameDelta real seconds");
  // Scripts inject keys; attaching now puts the input's frame boundary in place before frame 1.
  Input::Attach(engine);
}

std::uint64_t HeadlessRunner::FramesFor(double seconds) const {
  // Written as a negation so that NaN also gives no frames.
  if (!(seconds > 0.0)) return 0;
  // 0.5 / (1/60) is 30.000000000000004 in doubles; that noise must not cost a whole frame.
  const double exact = seconds / step;
  const double nearest = std::round(exact);
  // The tolerance is relative for long waits and absolute below one frame, so a wait of a
  // billionth of a frame or less runs none.
  if (std::abs(exact - nearest) <= 1e-9 * std::max(1.0, exact)) return static_cast<std::uint64_t>(nearest);
  // A real fraction costs a full frame: 0.51 s at 1/60 s is 30.6 frames, so 31 run.
  return static_cast<std::uint64_t>(std::ceil(exact));
}

void HeadlessRunner::RunFrames(std::uint64_t count) {
  for (std::uint64_t i = 0; i < count; ++i) {
    engine.Frame(step);
    if (afterFrame) afterFrame();
  }
  framesRun += count;
}

int HeadlessRunner::RunScript(const Script& script, const DumpSink& dump) {
  using Kind = Script::Command::Kind;
  int failures = 0;
  for (const Script::Command& command : script.Commands()) {
    std::string error;
    bool ok = true;
    switch (command.kind) {
      case Kind::Wait:
        RunFrames(FramesFor(command.seconds));
        break;
      case Kind::Frames:
        RunFrames(command.frames);
        break;
      case Kind::Click:
        // Noted before the click is tried, so a click that fails is noted too.
        Recorder::NoteClick(command.argument);
        ok = ScriptedInput::Click(engine, command.argument, error);
        break;
      case Kind::PointerDown:
      case Kind::PointerUp:
        ok = ScriptedInput::Pointer(engine, command.argument, command.kind == Kind::PointerDown, error);
        break;
      case Kind::Press:
      case Kind::Release:
        ok = ScriptedInput::SetKey(engine, command.argument, command.kind == Kind::Press, error);
        break;
      case Kind::Axis:
        ScriptedInput::SetAxes(engine, command.horizontal, command.vertical);
        break;
      case Kind::AdMode:
        ok = ScriptedInput::SetAdMode(engine, command.argument, error);
        break;
      case Kind::AdLatency:
        ScriptedInput::SetAdLatency(engine, command.seconds);
        break;
      case Kind::Network:
        ok = ScriptedInput::SetNetwork(command.argument == "on", error);
        break;
      case Kind::Option:
        ok = ScriptedInput::SetOption(engine, command.argument, command.value, error);
        break;
      case Kind::Kill:
        // No destructor runs: stored settings keep only what was flushed before. The status
        // still tells whether the script went as written up to here.
        std::_Exit(failures > 0 ? 1 : 0);
      case Kind::Dump:
        // With no sink the command counts as done. The sink gives no reason for a failure, so the
        // message is filled in here.
        ok = !dump || dump();
        if (!ok) error = "dump: the state dump was not written";
        break;
    }
    if (!ok) {
      // Where ends in a colon and a space, so the error text follows it directly.
      ++failures;
      Log::Write(script.Where(command) + error);
    }
  }
  return failures;
}

}  // namespace platform
