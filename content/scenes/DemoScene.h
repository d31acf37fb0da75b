#pragma once

namespace platform {
class Scene;
}

namespace NALVEX::Gumbrawl {

/// A small scene, built in code, that shows the engine's moving parts in a headless run and
/// in its state dump:
///   Canvas/Ticker       "Ticks: N"   a timed routine, one tick every 0.5 scaled s
///   Canvas/Heartbeat    "Beats: N, rolled R"   a repeating delayed call every 1 scaled s,
///                       rolling a die on the seeded generator
///   Canvas/Runs         "Run N"      the stored setting "DemoRuns", counted up and flushed
///                       when the scene starts
///   Canvas/SlowButton   a button that switches slow motion (time scale 0.25) on and off;
///                       its label is Canvas/SlowButton/Label
///   Canvas/Keys         "space: up|down, presses: N"   the space key as the input sees it
class DemoScene {
 public:
  static constexpr const char* kName = "DemoScene";
  /// Stored setting counting the runs that started this scene.
  static constexpr const char* kRunsKey = "DemoRuns";
  /// Time scale while slow motion is on.
  static constexpr float kSlowTimeScale = 0.25f;

  /// Registers the scene's builder under kName.
  static void Register();
  /// Fills an empty scene with the demo's objects.
  static void Build(platform::Scene& scene);
};

}  // namespace NALVEX::Gumbrawl
