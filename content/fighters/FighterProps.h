#pragma once
#include <vector>

#include "data/PropData.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace platform {
class Scene;
}

namespace NALVEX::Gumbrawl {

/// The player's props from content/data/props.json: accessories on the head, one shown at a time
/// by its OutfitChanger. Prop 0 is "no prop" (an empty object), so a fighter can go bare-headed.
class FighterProps {
 public:
  /// Props in the wardrobe's order: one per entry of the stored "UnlockedProps" list.
  static constexpr int kCount = PropData::kCount;

  /// Makes the props under `head` (the rig's head part), every one hidden, and returns them
  /// in order; none when the embedded file does not read (the game scene refuses to build then).
  static std::vector<platform::Ref<platform::SceneObject>> Build(platform::Scene& scene, platform::SceneObject& head);
};

}  // namespace NALVEX::Gumbrawl
