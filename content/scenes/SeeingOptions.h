#pragma once

namespace platform {
class Scene;
}

namespace NALVEX::Gumbrawl {

/// What the seeing options change in a running scene. Each returns false when the scene has
/// nothing it changes (the menu has no warning sign and no effects).
class SeeingOptions {
 public:
  SeeingOptions() = delete;

  /// The warning sign drawn as a black-on-yellow diamond (a shape of its own, not only a
  /// colour) in place of the red triangle, or back.
  static bool SetHighContrastSign(platform::Scene& scene, bool on);
  /// True while the scene's warning sign is the high-contrast one.
  static bool HighContrastSign(const platform::Scene& scene);
  /// Fewer hit sparks and confetti, no bright core at a hit.
  static bool SetReducedFlashing(platform::Scene& scene, bool on);
};

}  // namespace NALVEX::Gumbrawl
