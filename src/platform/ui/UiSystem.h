#pragma once
#include <map>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/input/PointerSample.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneService.h"
#include "platform/ui/PointerEventData.h"

namespace platform {

class Canvas;
class Component;
class Graphic;
class PortraitPlacement;
class SceneObject;

/// The user interface of one scene: the layout pass and the pointer dispatch. Made by the
/// first canvas; stepped at UiDispatch (layout, then this frame's pointer samples from
/// Input) and at Late (layout again, so what is drawn reflects the frame's changes).
/// Only active, enabled root screen-space canvases take pointers.
class UiSystem : public SceneService {
 public:
  explicit UiSystem(Scene& scene) : SceneService(scene) {}

  void Step(FrameStep step) override;

  /// Lays out every canvas now: rectangles place their Transforms, layouts place children.
  void UpdateLayout();
  /// Every canvas of the scene registers itself when it is created.
  void Register(Canvas& canvas);
  /// Every portrait placement registers as it is enabled (again is fine): it is told to look at
  /// its screen in the next UiDispatch step (after the pointers) and then when a screen turns.
  void Register(PortraitPlacement& placement);
  /// Root screen-space canvases that draw, in draw order (sortOrder, then hierarchy).
  std::vector<Canvas*> LiveCanvases() const;
  /// Active, enabled graphics of the live canvases, first drawn first.
  std::vector<Graphic*> DrawOrder() const;
  /// Active, enabled graphics under one canvas, first drawn first; a disabled nested canvas
  /// hides its part.
  static void GraphicsOf(const Canvas& canvas, std::vector<Graphic*>& out);
  /// The topmost graphic under the screen point (pixels) that takes pointers: a raycast
  /// target, inside every clipping ancestor, not under a group that lets pointers through.
  Graphic* Raycast(glm::vec2 screen) const;

  /// Handles one pointer sample (what the UiDispatch step does with Input's samples).
  void Dispatch(const PointerSample& sample);
  /// The wheel at a screen point: the nearest active scroll view at or above the topmost
  /// graphic there scrolls; false if there is none.
  bool Scroll(glm::vec2 screen, glm::vec2 notches);

  /// Sends a complete click to `object` (press, release, click on its handlers, as if at
  /// its centre) whatever covers it; false if nothing there takes clicks.
  bool Click(SceneObject& object);
  /// The centre of the object's rectangle in screen pixels; nullopt off a screen canvas.
  static std::optional<glm::vec2> ScreenPoint(SceneObject& object);
  /// Nearest active, enabled handler of `kind` (a PointerEventKind bit) at or above `from`.
  static Component* FindHandler(SceneObject* from, unsigned kind);

 private:
  struct Track {
    int pointerId = 0;
    bool down = false;
    bool dragging = false;
    bool eligibleForClick = false;
    glm::vec2 position{0.f};
    glm::vec2 pressPosition{0.f};
    Ref<SceneObject> pressObject;
    Ref<Component> downHandler, clickHandler, dragHandler;
  };
  Track& TrackOf(int pointerId);
  PointerEventData EventFor(const Track& track, glm::vec2 delta, SceneObject* current) const;
  void Press(Track& track, glm::vec2 position);
  void Move(Track& track, glm::vec2 position);
  void Release(Track& track);

  static bool LaidOutAsRoot(const Canvas& canvas);
  void FollowTurns();

  std::map<int, Track> tracks;  // nodes stay put while handlers run
  // Registered; destroyed ones read empty. Plain ids: a Ref copied while a template is
  // copied would be pointed into the copy.
  std::vector<HandleId> canvases;
  std::vector<Canvas*> laidOut;       // within UpdateLayout
  std::vector<HandleId> lastRoots;    // the canvases the last UpdateLayout laid out
  std::vector<HandleId> placements;   // registered portrait placements
  // Whether each screen (the input's, then each registered canvas's) was upright at the last
  // look, and the scratch of the present look.
  std::vector<bool> upright, uprightNow;
};

}  // namespace platform
