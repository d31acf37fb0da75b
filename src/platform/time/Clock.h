#pragma once
#include <cstdint>

namespace platform {

/// Game time. The frame loop advances it once per frame by the real (or, headless, fixed)
/// frame interval; scaled time runs at `TimeScale` times that.
class Clock {
 public:
  /// Default interval between two physics updates, in scaled seconds.
  static constexpr float kDefaultFixedDeltaTime = 0.02f;
  /// Longest frame the game takes in one step, in real seconds (a stall is not a jump).
  static constexpr double kMaxFrameDelta = 1.0 / 3.0;

  /// Starts a new frame `unscaledDelta` real seconds after the previous one.
  void Advance(double unscaledDelta);

  /// Scaled seconds since the previous frame (unscaled delta times the time scale).
  float DeltaTime() const { return static_cast<float>(deltaTime); }
  /// Real seconds since the previous frame.
  float UnscaledDeltaTime() const { return static_cast<float>(unscaledDeltaTime); }
  /// Scaled seconds since the clock started (start of this frame).
  double Time() const { return time; }
  /// Real seconds since the clock started (start of this frame).
  double UnscaledTime() const { return unscaledTime; }
  /// Frames begun since the clock started; the first frame is 1.
  std::uint64_t FrameCount() const { return frameCount; }

  /// The global time scale: 1 normal speed, 0 paused; never negative.
  float TimeScale() const { return timeScale; }
  void SetTimeScale(float scale);
  /// The fixed physics step in scaled seconds; kept positive.
  float FixedDeltaTime() const { return fixedDeltaTime; }
  void SetFixedDeltaTime(float seconds);

  /// The clock of the running engine (there is one at a time).
  static Clock& Current();
  static void SetCurrent(Clock* clock);

 private:
  double deltaTime = 0.0;
  double unscaledDeltaTime = 0.0;
  double time = 0.0;
  double unscaledTime = 0.0;
  std::uint64_t frameCount = 0;
  float timeScale = 1.f;
  float fixedDeltaTime = kDefaultFixedDeltaTime;
};

/// Short names for the running engine's clock, for game code.
namespace Time {
inline float deltaTime() { return Clock::Current().DeltaTime(); }
inline float unscaledDeltaTime() { return Clock::Current().UnscaledDeltaTime(); }
inline double time() { return Clock::Current().Time(); }
inline double unscaledTime() { return Clock::Current().UnscaledTime(); }
inline float timeScale() { return Clock::Current().TimeScale(); }
inline void SetTimeScale(float s) { Clock::Current().SetTimeScale(s); }
inline float fixedDeltaTime() { return Clock::Current().FixedDeltaTime(); }
inline void SetFixedDeltaTime(float s) { Clock::Current().SetFixedDeltaTime(s); }
inline std::uint64_t frameCount() { return Clock::Current().FrameCount(); }
}  // namespace Time

}  // namespace platform
