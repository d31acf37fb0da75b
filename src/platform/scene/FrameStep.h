#pragma once

namespace platform {

/// The steps of one frame that services hook into, in the order the frame loop runs them.
/// The component steps (start, update, delayed calls, routines, end-of-frame destroys) are
/// run by the scene itself between these.
enum class FrameStep {
  PlatformEvents,  // 2: input devices, notifications queued by outside services
  UiDispatch,      // 3: pointer presses, releases, clicks, drags
  Tweens,          // 6: after delayed calls and routines
  Animation,       // 7: state machines and clip players, clip events
  Movement,        // 8: navigation agents, movement capsules, particles
  Late,            // 9: camera controls, after everything has moved
  Render,          // 11: desktop only
  Held,            // the only step of a held frame (see Engine::AddFrameHold)
};

}  // namespace platform
