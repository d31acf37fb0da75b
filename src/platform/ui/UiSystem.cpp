#include "platform/ui/UiSystem.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/input/Input.h"
#include "platform/scene/ComponentCast.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/HorizontalLayout.h"
#include "platform/ui/OpacityGroup.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/PortraitPlacement.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiRect.h"

namespace platform {

namespace {

template <class Deliver>
void Send(const Ref<Component>& target, Deliver deliver) {
  Component* c = target.Get();
  if (!c || !c->IsActiveAndEnabled()) return;
  if (auto* handler = ComponentCast::To<PointerHandler>(c)) deliver(*handler);
}

void CollectCanvases(const Transform& t, bool screenOnly, std::vector<Canvas*>& out) {
  const SceneObject& o = t.Object();
  if (!o.ActiveInHierarchy()) return;
  if (Canvas* c = o.GetComponent<Canvas>(); c && c->IsActiveAndEnabled()) {
    // The walk ends here even when the mode test rejects the canvas, so a screen-space canvas
    // nested in one of another mode is not listed.
    if (!screenOnly || c->mode == CanvasMode::ScreenSpace) out.push_back(c);
    return;  // a canvas inside this one is part of it
  }
  for (const Transform* child : t.Children()) CollectCanvases(*child, screenOnly, out);
}

// Lists a parent's graphics before its children's, so children are drawn over their parent. With
// `isRoot` true the starting object's own canvas is not tested, so its graphics are listed even
// while that canvas is disabled.
void CollectGraphics(const Transform& t, bool isRoot, std::vector<Graphic*>& out) {
  const SceneObject& o = t.Object();
  if (!o.ActiveInHierarchy()) return;
  if (!isRoot)
    if (const Canvas* nested = o.GetComponent<Canvas>(); nested && !nested->Enabled()) return;
  for (Graphic* g : o.GetComponents<Graphic>())
    if (g->Enabled()) out.push_back(g);
  for (const Transform* child : t.Children()) CollectGraphics(*child, false, out);
}

// A placed rectangle as the layout pass hands it to its children.
struct PlacedRect {
  const UiRect* rect;
  glm::vec2 size;
  Rect2D local;
};

// Parents before children, so each child anchors to the rectangle its parent just got instead
// of placing the whole chain above it again. Only stale objects (Transform::LayoutStale) are
// looked at, and the children of a rectangle placed anew (`force`): nothing else can have
// moved since the last pass. Returns whether the object stays stale for the next pass.
bool LayOut(Transform& t, const PlacedRect* parent, bool force) {
  SceneObject& o = t.Object();
  if (!o.ActiveInHierarchy() || !(force || t.LayoutStale())) return false;
  t.WatchForLayout();
  UiRect* r = o.GetComponent<UiRect>();
  const bool handed = r && parent && r->ParentRect() == parent->rect;
  if (handed)
    r->SyncSelfIn(&parent->local);
  else if (r)
    r->Sync();
  // Layouts and scroll views run in every pass: their fields change with no one told.
  bool runsEveryPass = false;
  // By index, as a pass over the object's components that nothing here adds to.
  const auto& components = o.Components();
  for (std::size_t i = 0; i < components.size(); ++i)
    if (auto* layout = ComponentCast::To<HorizontalLayout>(components[i].get()); layout && !layout->IsDestroying()) {
      runsEveryPass = true;
      if (layout->Enabled()) layout->Arrange();
    }
  PlacedRect placed{};
  bool childrenAnew = force;
  if (r) {
    // After the layouts: one may have sized its own rectangle to its row.
    placed.rect = r;
    placed.size = handed ? r->SizeIn(parent->size) : r->Size();
    placed.local = r->RectOfSize(placed.size);
    childrenAnew = r->PlacedAnew(placed.local);
  }
  for (Transform* child : t.Children()) LayOut(*child, r ? &placed : nullptr, childrenAnew);
  // Content sizes are final only once the children are laid out.
  for (std::size_t i = 0; i < components.size(); ++i)
    if (auto* view = ComponentCast::To<ScrollView>(components[i].get()); view && !view->IsDestroying()) {
      runsEveryPass = true;
      if (view->Enabled()) view->ClampContent();
    }
  // Stale still if something under it was marked after its own look (a scroll view's clamp).
  bool stale = runsEveryPass;
  for (const Transform* child : t.Children())
    stale = stale || (child->LayoutStale() && child->Object().ActiveInHierarchy());
  t.SetLayoutStale(stale);
  return stale;
}

// Starts at the parent, so an object's own `clipsChildren` never hides the object itself. One
// clipping ancestor that misses the point is enough to reject it.
bool InsideClippingAncestors(const SceneObject& object, glm::vec2 screen) {
  for (const Transform* t = object.GetTransform().Parent(); t; t = t->Parent()) {
    UiRect* r = t->Object().GetComponent<UiRect>();
    if (r && r->clipsChildren && !r->ContainsScreenPoint(screen)) return false;
  }
  return true;
}

}  // namespace

void UiSystem::Step(FrameStep step) {
  if (step == FrameStep::UiDispatch) {
    UpdateLayout();
    // A handler may inject pointers of its own; walk a copy of what this frame brought.
    const std::vector<PointerSample> samples = Input::FramePointerSamples();
    for (const PointerSample& s : samples) Dispatch(s);
    if (const glm::vec2 wheel = Input::FrameScroll(); wheel != glm::vec2(0.f))
      for (const PointerSample& p : Input::Pointers())
        if (p.pointerId == Input::kMousePointer) Scroll(p.position, wheel);
    FollowTurns();
  } else if (step == FrameStep::Late) {
    UpdateLayout();
  }
}

void UiSystem::Register(Canvas& canvas) { canvases.push_back(canvas.Id()); }

void UiSystem::Register(PortraitPlacement& placement) {
  if (std::find(placements.begin(), placements.end(), placement.Id()) == placements.end())
    placements.push_back(placement.Id());
  // The screen may turn back before the next look: the newcomer looks then whatever it sees.
  upright.clear();
}

void UiSystem::FollowTurns() {
  // One look at each screen a frame; the placements are walked only when one has turned, a
  // canvas came or went or a placement was enabled, instead of each looking every frame.
  uprightNow.clear();
  uprightNow.push_back(PortraitPlacement::IsPortrait(Input::ScreenSize()));
  for (HandleId id : canvases)
    if (const auto* c = static_cast<const Canvas*>(HandleTable::Resolve(id)))
      uprightNow.push_back(PortraitPlacement::IsPortrait(c->ScreenSize()));
  if (uprightNow == upright) return;
  upright.swap(uprightNow);
  std::erase_if(placements, [](HandleId p) { return HandleTable::Resolve(p) == nullptr; });
  for (HandleId id : placements)
    if (auto* p = static_cast<PortraitPlacement*>(HandleTable::Resolve(id)); p->IsActiveAndEnabled()) p->Apply();
}

bool UiSystem::LaidOutAsRoot(const Canvas& canvas) {
  // What a walk from the roots would stop at: the first canvas of an active object, enabled,
  // with no enabled canvas above it.
  const SceneObject& o = canvas.Object();
  if (!o.ActiveInHierarchy() || !canvas.IsActiveAndEnabled() || o.GetComponent<Canvas>() != &canvas) return false;
  for (const Transform* t = o.GetTransform().Parent(); t; t = t->Parent())
    if (const Canvas* above = t->Object().GetComponent<Canvas>(); above && above->IsActiveAndEnabled()) return false;
  return true;
}

void UiSystem::UpdateLayout() {
  const UiRect::LayoutPass pass;
  // The registered canvases, not a search of the scene. Their trees do not overlap, so the
  // order they are laid out in does not matter.
  std::erase_if(canvases, [](HandleId c) { return HandleTable::Resolve(c) == nullptr; });
  laidOut.clear();
  for (HandleId id : canvases)
    if (auto* c = static_cast<Canvas*>(HandleTable::Resolve(id)); LaidOutAsRoot(*c)) laidOut.push_back(c);
  for (Canvas* c : laidOut) {
    // A root is always looked at (its size follows the screen); a canvas that was not laid
    // out as a root in the last pass is laid out whole.
    const bool whole = std::find(lastRoots.begin(), lastRoots.end(), c->Id()) == lastRoots.end();
    c->GetTransform().MarkLayoutStale();
    LayOut(c->GetTransform(), nullptr, whole);
  }
  lastRoots.clear();
  for (Canvas* c : laidOut) lastRoots.push_back(c->Id());
  laidOut.clear();
}

std::vector<Canvas*> UiSystem::LiveCanvases() const {
  std::vector<Canvas*> canvases;
  for (const Transform* root : scene.Roots()) CollectCanvases(*root, true, canvases);
  // Stable, so canvases with equal `sortOrder` keep their hierarchy order: A, B, C with orders 1,
  // 0, 1 come out as B, A, C, and C is on top.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  return canvases;
}

void UiSystem::GraphicsOf(const Canvas& canvas, std::vector<Graphic*>& out) {
  CollectGraphics(canvas.GetTransform(), true, out);
}

std::vector<Graphic*> UiSystem::DrawOrder() const {
  std::vector<Graphic*> out;
  for (const Canvas* c : LiveCanvases()) GraphicsOf(*c, out);
  return out;
}

// A graphic that fails a test is passed over rather than ending the search, so one beneath it can
// still be hit. The draw list is rebuilt on each call and so reflects what handlers have changed
// since the last one.
Graphic* UiSystem::Raycast(glm::vec2 screen) const {
  const std::vector<Graphic*> drawn = DrawOrder();
  for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
    Graphic* g = *it;
    if (!g->raycastTarget) continue;
    UiRect* r = g->Object().GetComponent<UiRect>();
    if (!r || !r->ContainsScreenPoint(screen)) continue;
    if (!InsideClippingAncestors(g->Object(), screen)) continue;
    if (!OpacityGroup::BlocksPointerAt(g->Object())) continue;
    return g;
  }
  return nullptr;
}

Component* UiSystem::FindHandler(SceneObject* from, unsigned kind) {
  for (Transform* t = from ? &from->GetTransform() : nullptr; t; t = t->Parent()) {
    for (const auto& c : t->Object().Components()) {
      if (!c->IsActiveAndEnabled()) continue;
      if (auto* h = ComponentCast::To<PointerHandler>(c.get()); h && (h->HandledPointerEvents() & kind))
        return c.get();
    }
  }
  return nullptr;
}

UiSystem::Track& UiSystem::TrackOf(int pointerId) {
  Track& t = tracks[pointerId];
  t.pointerId = pointerId;
  return t;
}

PointerEventData UiSystem::EventFor(const Track& track, glm::vec2 delta,
                                    SceneObject* current) const {
  PointerEventData e;
  e.pointerId = track.pointerId;
  e.position = track.position;
  e.pressPosition = track.pressPosition;
  e.delta = delta;
  e.pressObject = track.pressObject;
  e.currentObject = current;
  e.dragging = track.dragging;
  return e;
}

// One sample can cause both a move and a release. Pressed at (10,10) and lifted at (60,10), the
// pointer first moves by (50,0), then is released at (60,10).
void UiSystem::Dispatch(const PointerSample& sample) {
  Track& track = TrackOf(sample.pointerId);
  if (sample.down && !track.down) {
    Press(track, sample.position);
  } else if (track.down) {
    if (sample.position != track.position) Move(track, sample.position);
    if (!sample.down) Release(track);
  } else {
    track.position = sample.position;
  }
}

void UiSystem::Press(Track& track, glm::vec2 position) {
  Graphic* hit = Raycast(position);
  SceneObject* object = hit ? &hit->Object() : nullptr;
  track.down = true;
  track.dragging = false;
  track.eligibleForClick = true;
  track.position = track.pressPosition = position;
  track.pressObject = object;
  // The three handlers are found separately and may sit on different objects, such as a button for
  // the click and an ancestor for the drag. They are fixed before OnPointerDown runs, so changes
  // it makes to the hierarchy do not redirect this press.
  track.downHandler = FindHandler(object, kPointerDown);
  track.clickHandler = FindHandler(object, kPointerClick);
  track.dragHandler = FindHandler(object, kBeginDrag | kDrag | kEndDrag);
  const PointerEventData e = EventFor(track, {0.f, 0.f}, object);
  Send(track.downHandler, [&e](PointerHandler& h) { h.OnPointerDown(e); });
}

void UiSystem::Move(Track& track, glm::vec2 position) {
  const glm::vec2 delta = position - track.position;
  track.position = position;
  const auto* dragger = ComponentCast::To<PointerHandler>(track.dragHandler.Get());
  if (!track.dragging && dragger &&
      glm::length(position - track.pressPosition) >= dragger->DragThreshold()) {
    track.dragging = true;
    SceneObject* current = nullptr;
    if (Graphic* g = Raycast(position)) current = &g->Object();
    const PointerEventData e = EventFor(track, delta, current);
    // Dragging something else (a scroll view under a button) takes the press away from
    // the control that got it, so releasing does not click it.
    if (track.dragHandler.Get() != track.downHandler.Get()) {
      Send(track.downHandler, [&e](PointerHandler& h) { h.OnPointerUp(e); });
      track.downHandler = nullptr;
    }
    if (track.dragHandler.Get() != track.clickHandler.Get()) track.eligibleForClick = false;
    Send(track.dragHandler, [&e](PointerHandler& h) { h.OnBeginDrag(e); });
  }
  if (track.dragging) {
    SceneObject* current = nullptr;
    if (Graphic* g = Raycast(position)) current = &g->Object();
    const PointerEventData e = EventFor(track, delta, current);
    Send(track.dragHandler, [&e](PointerHandler& h) { h.OnDrag(e); });
  }
}

void UiSystem::Release(Track& track) {
  Graphic* hit = Raycast(track.position);
  SceneObject* object = hit ? &hit->Object() : nullptr;
  const PointerEventData e = EventFor(track, {0.f, 0.f}, object);
  Send(track.downHandler, [&e](PointerHandler& h) { h.OnPointerUp(e); });
  // The release point must lead to the same click handler as the press: sliding to another child
  // of one button still clicks, sliding off it does not.
  if (track.eligibleForClick && track.clickHandler &&
      FindHandler(object, kPointerClick) == track.clickHandler.Get())
    Send(track.clickHandler, [&e](PointerHandler& h) { h.OnPointerClick(e); });
  if (track.dragging) Send(track.dragHandler, [&e](PointerHandler& h) { h.OnEndDrag(e); });
  const int id = track.pointerId;
  // Clearing the whole track makes the next down sample count as a new press; the id and last
  // position are put back.
  track = Track{};
  track.pointerId = id;
  track.position = e.position;
}

bool UiSystem::Click(SceneObject& object) {
  Component* clickHandler = FindHandler(&object, kPointerClick);
  if (!clickHandler) return false;
  // A local track, not one from `tracks`, so a real press in progress is left undisturbed.
  Track track;
  track.pointerId = -1;
  track.position = track.pressPosition = ScreenPoint(object).value_or(glm::vec2(0.f));
  track.pressObject = &object;
  const PointerEventData e = EventFor(track, {0.f, 0.f}, &object);
  // Both handlers are held in Refs before anything is sent, so if OnPointerDown destroys one, the
  // later sends find it gone and skip it.
  const Ref<Component> down = FindHandler(&object, kPointerDown);
  const Ref<Component> click = clickHandler;
  Send(down, [&e](PointerHandler& h) { h.OnPointerDown(e); });
  Send(down, [&e](PointerHandler& h) { h.OnPointerUp(e); });
  Send(click, [&e](PointerHandler& h) { h.OnPointerClick(e); });
  return true;
}

// The search starts from a hit graphic, so a scroll view with no raycast target under the point
// does not scroll.
bool UiSystem::Scroll(glm::vec2 screen, glm::vec2 notches) {
  const Graphic* hit = Raycast(screen);
  for (Transform* t = hit ? &hit->GetTransform() : nullptr; t; t = t->Parent())
    if (auto* view = t->Object().GetComponent<ScrollView>(); view && view->IsActiveAndEnabled()) {
      view->Scroll(notches);
      return true;
    }
  return false;
}

std::optional<glm::vec2> UiSystem::ScreenPoint(SceneObject& object) {
  UiRect* r = object.GetComponent<UiRect>();
  if (!r) return std::nullopt;
  const std::optional<Rect2D> box = r->ScreenRect();
  if (!box) return std::nullopt;
  // This is the middle of the rectangle, not its pivot: unscaled and unrotated, 100 wide with its
  // pivot on the left edge at x = 200, it gives x = 250.
  return box->Center();
}

}  // namespace platform
