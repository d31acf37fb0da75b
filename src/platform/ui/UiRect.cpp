#include "platform/ui/UiRect.h"

#include <algorithm>
#include <bit>

#include <glm/common.hpp>
#include <glm/matrix.hpp>
#include <glm/vec4.hpp>

#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"

namespace platform {

namespace {
// Bit for bit, so even a zero's sign counts as a change.
bool SameBits(glm::vec2 a, glm::vec2 b) {
  return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
         std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y);
}
}  // namespace

void UiRect::SetAnchors(glm::vec2 min, glm::vec2 max) {
  // Keeping the anchored position (not the Transform) is what keeps the object in place
  // relative to its new anchors; read it before the anchors change.
  const glm::vec2 keep = AnchoredPosition();
  // The same anchors again (a layout's every pass) place it where the read above did.
  if (SameBits(min, anchorMin) && SameBits(max, anchorMax)) return;
  ++sizeEpoch;
  GetTransform().MarkLayoutStale();
  anchorMin = min;
  anchorMax = max;
  SetAnchoredPosition(keep);
}

void UiRect::SetPivot(glm::vec2 value) {
  const glm::vec2 keep = AnchoredPosition();
  if (!SameBits(value, pivot)) {
    ++sizeEpoch;
    GetTransform().MarkLayoutStale();
  }
  pivot = value;
  SetAnchoredPosition(keep);
}

glm::vec2 UiRect::AnchoredPosition() {
  Sync();
  return anchoredPosition;
}

void UiRect::SetAnchoredPosition(glm::vec2 value) {
  Sync();
  // Synced, the Transform already stands at the anchor plus this very position.
  if (SameBits(value, anchoredPosition)) return;
  GetTransform().MarkLayoutStale();
  anchoredPosition = value;
  writePending = true;
  SyncSelf();
}

void UiRect::SetSizeDelta(glm::vec2 value) {
  const glm::vec2 keep = AnchoredPosition();
  if (SameBits(value, sizeDelta)) return;
  ++sizeEpoch;
  GetTransform().MarkLayoutStale();
  sizeDelta = value;
  SetAnchoredPosition(keep);
}

void UiRect::SetSize(glm::vec2 size) {
  const UiRect* parent = ParentRect();
  const glm::vec2 parentSize = parent ? parent->Size() : glm::vec2(0.f);
  SetSizeDelta(size - (anchorMax - anchorMin) * parentSize);
}

const Canvas* UiRect::DrivingCanvas() const {
  const Canvas* c = ownCanvas.Get();
  return c && c->mode == CanvasMode::ScreenSpace && c->IsRoot() ? c : nullptr;
}

glm::vec2 UiRect::Size() const {
  // In a layout pass a size holds until some rectangle's anchors, pivot or sizeDelta change.
  if (currentPass != 0 && sizeMemo.pass == currentPass && sizeMemo.epoch == sizeEpoch) return sizeMemo.size;
  glm::vec2 size;
  if (const Canvas* canvas = DrivingCanvas()) {
    size = canvas->LayoutSize();
  } else {
    const UiRect* parent = ParentRect();
    size = SizeIn(parent ? parent->Size() : glm::vec2(0.f));
  }
  if (currentPass != 0) sizeMemo = {currentPass, sizeEpoch, size};
  return size;
}

glm::vec2 UiRect::SizeIn(glm::vec2 parentSize) const {
  if (const Canvas* canvas = DrivingCanvas()) return canvas->LayoutSize();
  return (anchorMax - anchorMin) * parentSize + sizeDelta;
}

Rect2D UiRect::LocalRect() const { return RectOfSize(Size()); }

Rect2D UiRect::RectOfSize(glm::vec2 size) const {
  const glm::vec2 p = DrivingCanvas() ? glm::vec2(0.5f)  // centred on the screen
                                      : pivot;
  const glm::vec2 min = -p * size;
  return {min, min + size};
}

glm::vec2 UiRect::AnchorPointIn(const Rect2D& p) const {
  const glm::vec2 anchor = anchorMin + (anchorMax - anchorMin) * pivot;
  return p.min + anchor * p.Size();
}

void UiRect::SyncSelf() {
  const UiRect* parent = ParentRect();
  if (!parent) {
    SyncSelfIn(nullptr);
  } else {
    const Rect2D p = parent->LocalRect();
    SyncSelfIn(&p);
  }
}

void UiRect::SyncSelfIn(const Rect2D* parentRect) {
  Transform& t = GetTransform();
  glm::vec3 local = t.LocalPosition();
  if (!parentRect) {
    // Nothing to anchor to: the Transform places it, the anchored position mirrors it.
    if (writePending) local = glm::vec3(anchoredPosition, local.z);
    anchoredPosition = glm::vec2(local);
    t.SetLocalPosition(local);
  } else {
    const glm::vec2 anchor = AnchorPointIn(*parentRect);
    if (synced && !writePending && (local.x != written.x || local.y != written.y))
      anchoredPosition = glm::vec2(local) - anchor;
    t.SetLocalPosition(glm::vec3(anchor + anchoredPosition, local.z));
  }
  written = glm::vec2(t.LocalPosition());
  synced = true;
  writePending = false;
  placedInPass = currentPass;
}

void UiRect::Sync() {
  // Ancestors first: this rectangle's anchor point depends on its parent's rectangle only
  // through sizes, but a parent's own pending Transform change must be adopted before a
  // child reads the chain's matrices. In a layout pass a parent placed in it is up to date:
  // nothing but the pass moves rectangles meanwhile, and what it moves it places again.
  if (UiRect* parent = ParentRect(); parent && !(currentPass != 0 && parent->placedInPass == currentPass))
    parent->Sync();
  SyncSelf();
}

bool UiRect::Settled() const {
  const glm::vec3 local = GetTransform().LocalPosition();
  return synced && !writePending && SameBits(glm::vec2(local), written);
}

bool UiRect::PlacedAnew(const Rect2D& local) {
  const bool same = placedOnce && SameBits(local.min, lastPlaced.min) && SameBits(local.max, lastPlaced.max);
  placedOnce = true;
  lastPlaced = local;
  return !same;
}

void UiRect::OnDestroy() {
  // The children were placed in this rectangle; without it they are placed by their own.
  for (Transform* child : GetTransform().Children()) child->MarkLayoutStale();
}

UiRect::LayoutPass::LayoutPass() {
  static std::uint64_t passes = 0;
  previous = currentPass;
  currentPass = ++passes;
}

UiRect::LayoutPass::~LayoutPass() { currentPass = previous; }

UiRect* UiRect::ParentRect() const {
  const Transform* parent = GetTransform().Parent();
  if (!parent) return nullptr;
  // A rectangle leaves its object only by being destroyed, which empties the handle; a
  // missing one is looked up again, since it may be added later.
  if (parent == cachedParent)
    if (UiRect* r = cachedParentRect.Get()) return r;
  UiRect* r = parent->Object().GetComponent<UiRect>();
  cachedParent = parent;
  cachedParentRect = r;
  return r;
}

Canvas* UiRect::GetCanvas() const {
  Canvas* found = nullptr;
  for (const Transform* t = &GetTransform(); t; t = t->Parent())
    if (Canvas* c = t->Object().GetComponent<Canvas>()) found = c;
  return found;
}

std::optional<glm::mat4> UiRect::ScreenMatrix() {
  Canvas* canvas = GetCanvas();
  if (!canvas || !canvas->IsLiveScreenCanvas()) return std::nullopt;
  Sync();
  return canvas->ScreenFromWorld() * GetTransform().WorldMatrix();
}

std::optional<Rect2D> UiRect::ScreenRect() {
  const std::optional<glm::mat4> m = ScreenMatrix();
  if (!m) return std::nullopt;
  const Rect2D r = LocalRect();
  const glm::vec2 corners[] = {r.min, {r.max.x, r.min.y}, r.max, {r.min.x, r.max.y}};
  Rect2D out{glm::vec2(*m * glm::vec4(corners[0], 0.f, 1.f)), {}};
  out.max = out.min;
  for (const glm::vec2& c : corners) {
    const glm::vec2 s(*m * glm::vec4(c, 0.f, 1.f));
    out.min = glm::min(out.min, s);
    out.max = glm::max(out.max, s);
  }
  return out;
}

bool UiRect::ContainsScreenPoint(glm::vec2 screen) {
  const std::optional<glm::mat4> m = ScreenMatrix();
  if (!m) return false;
  // Back into own units, so a rotated or scaled rectangle is hit exactly, not by its box.
  const glm::vec4 local = glm::inverse(*m) * glm::vec4(screen, 0.f, 1.f);
  return LocalRect().Contains(glm::vec2(local));
}

UiRect& UiRect::Ensure(SceneObject& object) {
  if (UiRect* r = object.GetComponent<UiRect>()) return *r;
  return object.AddComponent<UiRect>();
}

}  // namespace platform
