#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

namespace platform {

glm::vec2 Canvas::ScreenSize() const {
  if (screenSize.x > 0.f && screenSize.y > 0.f) return screenSize;
  return Input::ScreenSize();
}

float Canvas::ScaleFactor() const {
  // Every rectangle's size asks; the answer is kept for as long as what it depends on holds.
  const glm::vec2 screen = ScreenSize();
  if (scaleMemo.valid && scaleMemo.screen == screen && scaleMemo.reference == referenceResolution &&
      scaleMemo.match == matchWidthOrHeight && scaleMemo.factor == scaleFactor && scaleMemo.mode == scaleMode)
    return scaleMemo.result;
  scaleMemo = {true, screen, referenceResolution, matchWidthOrHeight, scaleFactor, scaleMode, ComputeScaleFactor(screen)};
  return scaleMemo.result;
}

float Canvas::ComputeScaleFactor(glm::vec2 screen) const {
  float s = scaleFactor;
  if (scaleMode == CanvasScaleMode::ScaleWithScreenSize && referenceResolution.x > 0.f &&
      referenceResolution.y > 0.f) {
    // Blending the ratios' logarithms keeps a screen twice as wide and half as tall at 1.
    const glm::vec2 ratio = screen / referenceResolution;
    const float match = std::clamp(matchWidthOrHeight, 0.f, 1.f);
    if (match == 0.f) {
      s = ratio.x;  // every rectangle's size asks: skip the logarithms when not blending
    } else if (match == 1.f) {
      s = ratio.y;
    } else {
      const float w = std::log2(ratio.x);
      s = std::exp2(w + (std::log2(ratio.y) - w) * match);
    }
  }
  return s > 1e-6f ? s : 1e-6f;
}

bool Canvas::IsRoot() const {
  for (const Transform* t = GetTransform().Parent(); t; t = t->Parent())
    if (t->Object().GetComponent<Canvas>()) return false;
  return true;
}

bool Canvas::IsLiveScreenCanvas() const {
  return mode == CanvasMode::ScreenSpace && IsActiveAndEnabled() && IsRoot();
}

glm::mat4 Canvas::ScreenFromWorld() const {
  // The canvas's own rectangle is centred on its Transform, so the screen centre maps to
  // the Transform's origin whatever the scene put above or around it.
  const glm::vec2 centre = ScreenSize() * 0.5f;
  const float s = ScaleFactor();
  return glm::scale(glm::translate(glm::mat4(1.f), glm::vec3(centre, 0.f)), glm::vec3(s, s, 1.f)) *
         glm::inverse(GetTransform().WorldMatrix());
}

void Canvas::OnCreate() {
  UiRect::Ensure(Object()).ownCanvas = *this;
  GetScene().Service<UiSystem>().Register(*this);
}

}  // namespace platform
