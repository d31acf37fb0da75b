#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace platform {
class Scene;
class UiRect;
}  // namespace platform

namespace NALVEX::Gumbrawl {

class EdgeMarkers;

/// Where the on-screen joystick and attack control sit, how big and how see-through they are:
/// right-handed (the default) puts the stick in the bottom-left corner and the attack control
/// in the bottom-right, left-handed swaps the corners. Size scales both controls about their
/// centres and moves the centres so each keeps its margin to the screen's edges (so the
/// touch areas grow with the drawing, and the safe margins stay); the edge markers keep out of
/// the corners the controls take. Opacity fades both, and nothing else. Sits on the match
/// screen's `Controls` object; the defaults are the layout the screen is built with.
class ControlsLayout : public platform::Component {
 public:
  struct Options {
    bool leftHanded = false;
    /// Percent of the built size; kept within 60..160.
    int sizePercent = 100;
    /// Percent; kept within 20..100.
    int opacityPercent = 100;
    bool operator==(const Options&) const = default;
  };
  static constexpr int kMinSize = 60, kMaxSize = 160, kMinOpacity = 20, kMaxOpacity = 100;

  platform::Ref<platform::SceneObject> joystick;
  platform::Ref<platform::SceneObject> joystickHandle;
  platform::Ref<platform::SceneObject> attackControl;
  platform::Ref<EdgeMarkers> edgeMarkers;

  /// Lays the controls out for `options` (values out of range are brought into it).
  void Apply(Options options);
  const Options& Current() const { return current; }

  /// The layout of the match screen in `scene` (found while its controls are hidden too);
  /// false when the scene has none (the menu).
  static bool ApplyControlsLayout(platform::Scene& scene, const Options& options);

  // The built layout, in layout units: sizes, and each centre's distance from its corner's edges.
  static constexpr float kStickSize = 220.f, kHandleSize = 90.f, kAttackSize = 180.f;
  static constexpr float kStickMargin = 60.f, kAttackMargin = 80.f;

 private:
  Options current;
};

}  // namespace NALVEX::Gumbrawl
