#pragma once
#include "platform/scene/Component.h"

namespace platform {

class SceneObject;

/// Opacity and pointer rules for a subtree. Alpha multiplies down the subtree (groups on
/// ancestors multiply in, up to a group that ignores its parents); a group that is not
/// interactable switches off the controls below; one that does not block pointers lets
/// them through its graphics to whatever lies under. Only active, enabled groups count.
class OpacityGroup : public Component {
 public:
  /// Opacity in [0, 1] (kept in range by SetAlpha).
  float Alpha() const { return alpha; }
  /// Sets the opacity, clamped to [0, 1].
  void SetAlpha(float value);
  /// Controls below can be used.
  bool interactable = true;
  /// Graphics below stop pointers.
  bool blocksPointer = true;
  /// Groups above this one have no say below it.
  bool ignoreParentGroups = false;

  /// The product of the alphas of the groups that govern `object`.
  static float AlphaAt(const SceneObject& object);
  /// False if a governing group is not interactable.
  static bool InteractableAt(const SceneObject& object);
  /// False if a governing group does not block pointers.
  static bool BlocksPointerAt(const SceneObject& object);

 private:
  float alpha = 1.f;
};

}  // namespace platform
