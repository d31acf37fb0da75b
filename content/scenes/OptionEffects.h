#pragma once
namespace platform {
class Scene;
class Settings;
}  // namespace platform

namespace NALVEX::Gumbrawl {

/// Puts the stored options into effect (GameOptions reads them, each with its safe default):
/// the effects and music volumes, the chosen keys and gamepad attack button, the interface text size, and
/// in the game scene the controls' corners, size and opacity, the high-contrast warning sign
/// and reduced flashing. With every option at its default it changes nothing: no object or
/// component is added. Both scenes apply the options as they are built (after their managers
/// start); the options screen calls Apply after each change the player makes.
class OptionEffects {
 public:
  OptionEffects() = delete;

  /// Applies every option stored in `store` to `scene` and to the input.
  static void Apply(const platform::Settings& store, platform::Scene& scene);
};

}  // namespace NALVEX::Gumbrawl
