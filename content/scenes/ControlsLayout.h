#pragma once

namespace platform {
class Scene;
}

namespace NALVEX::Gumbrawl {

/// Where the match screen's on-screen joystick and attack control sit, how big and how
/// see-through they are: right-handed (the default) puts the stick in the bottom-left corner
/// and the attack control in the bottom-right, left-handed swaps the corners. Size scales both
/// controls about their centres and moves the centres so each keeps its margin to the screen's
/// edges (the touch areas grow with the drawing, and the safe margins stay, until the two
/// would not fit side by side on the narrowest screen: above 150 % the margins shrink); the edge markers
/// keep out of the corners the controls take. Opacity fades both, and nothing else. The
/// defaults are the layout the screen is built with, and applying them changes nothing.
class ControlsLayout {
 public:
  ControlsLayout() = delete;

  struct Options {
    bool leftHanded = false;
    /// Percent of the built size; kept within 60..160.
    int sizePercent = 100;
    /// Percent; kept within 20..100.
    int opacityPercent = 100;
    bool operator==(const Options&) const = default;
  };
  static constexpr int kMinSize = 60, kMaxSize = 160, kMinOpacity = 20, kMaxOpacity = 100;

  /// Lays out the controls of the match screen in `scene` for `options` (values out of range
  /// are brought into it), shown or hidden; false when the scene has none (the menu).
  static bool ApplyControlsLayout(platform::Scene& scene, Options options);

  // The built layout, in layout units: sizes, and each centre's distance from its corner's edges.
  static constexpr float kStickSize = 220.f, kHandleSize = 90.f, kAttackSize = 180.f;
  static constexpr float kStickMargin = 60.f, kAttackMargin = 80.f;
};

}  // namespace NALVEX::Gumbrawl
