#pragma once
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/scene/Component.h"
#include "platform/ui/Color.h"

namespace platform {

class Scene;

/// A view into the scene from its object's placement, looking along the object's forward
/// (+Z) with its up (+Y). The frame is cleared to `clearColor` before the scene is drawn.
class Camera : public Component {
 public:
  Camera() = default;
  Camera(const Camera&) = default;

  /// Vertical field of view in degrees (perspective only), kept within (0, 180) when used.
  float fieldOfView = 60.f;
  /// Distances from the camera in world units; 0 < near < far.
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.f;
  Color clearColor = ColorFromBytes(120, 165, 215);
  bool orthographic = false;
  /// Half the view's height in world units (orthographic only).
  float orthographicSize = 5.f;
  /// Tagged as the main camera.
  bool isMain = false;

  /// The first active, enabled camera tagged main in creation order, else the first active,
  /// enabled camera; nullptr if there is none. Valid within the calling frame.
  static Camera* Main(const Scene& scene);

  /// World to view space, in the GL convention: x right, y up, the camera looking along −z.
  glm::mat4 ViewMatrix() const;
  /// View to clip space for a viewport of `aspect` (width / height), depth −1..1 from near to far.
  glm::mat4 ProjectionMatrix(float aspect) const;
  /// A world point seen in a viewport of `aspect`: x and y from (0, 0) bottom-left to (1, 1)
  /// top-right, z its distance in front of the camera in world units (negative behind).
  glm::vec3 WorldToViewportPoint(const glm::vec3& world, float aspect) const;
};

}  // namespace platform
