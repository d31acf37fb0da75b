/*
 * Sets the canvas scale from the screen's size in pixels, on creation and again on each update, so
 * a resize or a rotation is picked up.
 */
#include "scenes/ScreenFit.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"

namespace NALVEX::Gumbrawl {

float ScreenFit::ScaleFor(glm::vec2 pixels) const {
  const glm::vec2 ratio = glm::max(pixels, glm::vec2(1.f)) / referenceLayout;
  const float blended = std::sqrt(ratio.x * ratio.y);
  const glm::vec2 least = pixels.y > pixels.x ? portraitLayout : minimumLayout;
  // At 2560 × 720 the blend gives 1.41 but the height allows 1, so 1 wins.
  return std::max(std::min({blended, pixels.x / least.x, pixels.y / least.y}), 1e-3f);
}

void ScreenFit::Apply() {
  platform::Canvas* canvas = Object().GetComponent<platform::Canvas>();
  if (!canvas) return;
  canvas->scaleMode = platform::CanvasScaleMode::ConstantPixelSize;
  canvas->scaleFactor = ScaleFor(canvas->ScreenSize());
}

}  // namespace NALVEX::Gumbrawl
