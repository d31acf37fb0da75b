#pragma once
#include <vector>

#include <glm/vec2.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace platform {
class Camera;
class UiRect;
}  // namespace platform

namespace NALVEX::Gumbrawl {

/// Marks each living enemy that the main camera does not see at the edge of the screen, on
/// the side where it is (behind the camera counts as below), pointing at it. One whose chest
/// is under the top read-outs counts as unseen: its marker stands just below them. Sits on a
/// full-screen rectangle of the fight's controls, so the markers go with them; the markers are
/// its children, made by the scene, one per enemy that can be in a wave at once.
class EdgeMarkers : public platform::Component {
 public:
  /// The camera the fight is seen through.
  platform::Ref<platform::Camera> camera;
  /// The marker objects (each a UiRect child of this object), shown and placed each frame.
  std::vector<platform::Ref<platform::SceneObject>> markers;
  /// How far in from the screen's edges the markers stand, in layout units.
  float inset = 44.f;
  /// Room the corners keep for the joystick and the attack control, and the top for the read-outs.
  glm::vec2 bottomCorner{300.f, 300.f};
  float topBand = 200.f;
  /// The same on a portrait screen, where the read-outs stand two rows deep.
  float portraitTopBand = 250.f;

  /// Where the marker of a point seen at viewport position `viewport` (0..1 from the bottom
  /// left; `behind` if behind the camera) stands in a layout of `size` units centred on 0, or
  /// nothing when the point is in view.
  bool Place(glm::vec2 viewport, bool behind, glm::vec2 size, glm::vec2& at, float& angleDegrees) const;

 protected:
  void OnLateUpdate() override;
};

}  // namespace NALVEX::Gumbrawl
