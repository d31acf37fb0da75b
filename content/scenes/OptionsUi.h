#pragma once
#include <optional>

#include <glm/vec2.hpp>

#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"

namespace platform {
class Scene;
}

namespace NALVEX::Gumbrawl {

class OptionsScreen;

/// The options screen both scenes share, on a screen canvas (1280 × 720 reference):
///
///   <parent>/OptionsButton  opens it (placed by the scene)
///   Canvas/Options          hidden, opaque: "OptionsBackButton", "OptionsResetButton", the tabs
///                           "OptionsControlsTab", "OptionsSeeingTab", "OptionsHearingTab" and
///                           one section each ("OptionsControls", "OptionsSeeing", "OptionsHearing")
///                           of rows named by their option's key: a row's toggle is
///                           "<key>Toggle", its slider "<key>Slider", its key button "<key>Button",
///                           and what it reads "<key>Value"
///
/// Rows keep to two columns of 560 units about the middle, so the screen fits the narrowest
/// landscape canvas (1200 units) and leaves its top corners to the back and reset buttons; on a
/// portrait screen the title and tabs move under the corner buttons and the rows stand in one column.
class OptionsUi {
 public:
  struct Refs {
    platform::Ref<platform::SceneObject> panel;
    platform::Ref<OptionsScreen> screen;
    platform::Ref<platform::Button> backButton;
  };

  /// Lays the hidden screen out as the last child of `canvas`.
  static Refs Build(platform::Scene& scene, platform::SceneObject& canvas);
  /// The "OPTIONS" button, `size` layout units, placed by point anchors under `parent` (on a
  /// portrait screen at `portraitAnchor` and `portraitPosition` when given).
  static platform::Button& OpenButton(platform::Scene& scene, platform::SceneObject& parent, glm::vec2 anchor,
                                      glm::vec2 position, glm::vec2 size,
                                      std::optional<glm::vec2> portraitAnchor = std::nullopt,
                                      glm::vec2 portraitPosition = {});
  /// Binds the screen: `open` hands `from` over to it (closing `from` backwards first when it
  /// has a panel transition, else the screen opens over it), its back button hands back to
  /// `from`, each change puts the options into effect in the scene (OptionEffects), and the
  /// buttons click.
  static void Wire(const Refs& refs, const platform::Ref<platform::Button>& open,
                   const platform::Ref<platform::SceneObject>& from);
};

}  // namespace NALVEX::Gumbrawl
