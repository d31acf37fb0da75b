#pragma once
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "platform/scene/Component.h"

namespace platform {

enum class CanvasMode {
  ScreenSpace,  // over the whole screen, in screen pixels scaled by ScaleFactor
  WorldSpace,   // a plane placed by the object's Transform (damage numbers); takes no pointers
};

enum class CanvasScaleMode {
  ConstantPixelSize,    // one layout unit = scaleFactor pixels
  ScaleWithScreenSize,  // layout units follow referenceResolution (matchWidthOrHeight blends)
};

/// The root of a user-interface tree. A screen-space canvas drives its own UiRect: pivot in
/// the middle, size = screen size / scale factor, so its children lay out in reference
/// units whatever the screen. A canvas under another canvas is only part of that one.
/// Draw order: canvases by sortOrder (ties in hierarchy order), then objects depth first in
/// sibling order; the last drawn is the topmost.
class Canvas : public Component {
 public:
  CanvasMode mode = CanvasMode::ScreenSpace;
  CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  /// The layout size the UI was made for, in layout units.
  glm::vec2 referenceResolution{800.f, 600.f};
  /// 0: scale by width ratio, 1: by height ratio, between: blended logarithmically.
  float matchWidthOrHeight = 0.f;
  /// Pixels per layout unit with ConstantPixelSize.
  float scaleFactor = 1.f;
  int sortOrder = 0;
  /// World space only: drawn turned to face the camera wherever its object points (it still
  /// stands and moves where its Transform puts it).
  bool faceCamera = false;
  /// Screen size in pixels; (0, 0) follows Input::ScreenSize().
  glm::vec2 screenSize{0.f};

  /// The screen size in pixels this canvas covers.
  glm::vec2 ScreenSize() const;
  /// Pixels per layout unit (always positive).
  float ScaleFactor() const;
  /// The canvas's own layout size: ScreenSize() / ScaleFactor().
  glm::vec2 LayoutSize() const { return ScreenSize() / ScaleFactor(); }
  /// No canvas above it.
  bool IsRoot() const;
  /// A root screen-space canvas, active and enabled: it draws and takes pointers.
  bool IsLiveScreenCanvas() const;
  /// World space to screen pixels for objects under this (screen-space) canvas.
  glm::mat4 ScreenFromWorld() const;

 protected:
  void OnCreate() override;

 private:
  float ComputeScaleFactor(glm::vec2 screen) const;
  struct ScaleMemo {
    bool valid = false;
    glm::vec2 screen{0.f}, reference{0.f};
    float match = 0.f, factor = 0.f;
    CanvasScaleMode mode = CanvasScaleMode::ConstantPixelSize;
    float result = 1.f;
  };
  mutable ScaleMemo scaleMemo;
};

}  // namespace platform
