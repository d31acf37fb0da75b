#pragma once
#include "platform/render/Light.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneService.h"
#include "platform/ui/Color.h"

namespace platform {

/// The lighting of one scene: its sun, ambient light and linear distance fog. Made on first
/// use by Scene::Service (or Of) and gone with the scene; the renderer reads it each frame.
class RenderSettings : public SceneService {
 public:
  /// Made by Scene::Service; lives as long as the scene.
  explicit RenderSettings(Scene& scene) : SceneService(scene) {}

  /// The scene's settings (made on first use).
  static RenderSettings& Of(Scene& scene);

  /// The sun as set; an empty or destroyed one means "the first light of the scene".
  Ref<Light> sun;
  /// Light that reaches every surface from all sides.
  Color ambientLight = ColorFromBytes(90, 95, 110);

  /// Linear fog: surfaces are clear up to `fogStartDistance` and wholly `fogColor` from
  /// `fogEndDistance` on (distances from the camera in world units).
  bool fog = false;
  float fogStartDistance = 0.f;
  float fogEndDistance = 300.f;
  Color fogColor = ColorFromBytes(128, 128, 128);

  /// The light the scene is lit by: `sun` while it exists (nullptr while it is inactive or
  /// disabled); without one, the first active, enabled Light in creation order, or nullptr.
  Light* ActiveSun() const;
  /// How much of a surface `distance` world units away shows through the fog: 1 clear to 0
  /// wholly fog colour; 1 with fog off. Equal start and end fog everything past them.
  float FogFactor(float distance) const;
};

}  // namespace platform
