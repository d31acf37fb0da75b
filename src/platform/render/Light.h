#pragma once
#include <glm/vec3.hpp>

#include "platform/scene/Component.h"
#include "platform/ui/Color.h"

namespace platform {

/// A directional light (the sun): parallel rays along its object's forward (+Z), lighting
/// everything alike wherever it stands. Lights only while active and enabled.
class Light : public Component {
 public:
  Light() = default;
  Light(const Light&) = default;

  Color color{1.f, 1.f, 1.f, 1.f};
  /// Multiplies `color`; 0 gives no light.
  float intensity = 1.f;

  /// The unit direction the light travels in world space.
  glm::vec3 Direction() const;
};

}  // namespace platform
