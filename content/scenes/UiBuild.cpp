#include "scenes/UiBuild.h"

#include "platform/scene/Scene.h"
#include "platform/ui/UiRect.h"

namespace NALVEX::Gumbrawl::UiBuild {

using platform::SceneObject;
using platform::UiRect;

SceneObject& Place(platform::Scene& scene, const std::string& name, SceneObject& parent, glm::vec2 anchor,
                   glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
  SceneObject& o = scene.CreateObject(name, &parent.GetTransform());
  UiRect& rect = UiRect::Ensure(o);
  rect.SetAnchors(anchor, anchor);
  rect.SetPivot(pivot);
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(position);
  return o;
}

SceneObject& Fill(platform::Scene& scene, const std::string& name, SceneObject& parent) {
  SceneObject& o = scene.CreateObject(name, &parent.GetTransform());
  UiRect& rect = UiRect::Ensure(o);
  rect.SetAnchors({0.f, 0.f}, {1.f, 1.f});
  rect.SetSizeDelta({0.f, 0.f});
  rect.SetAnchoredPosition({0.f, 0.f});
  return o;
}

platform::Image& Picture(SceneObject& o, const std::string& sprite, platform::Color color, bool takesPointers) {
  auto& image = o.AddComponent<platform::Image>(sprite);
  image.color = color;
  image.raycastTarget = takesPointers;
  return image;
}

platform::Text& Label(SceneObject& o, const std::string& text, float size, platform::Color color,
                      platform::Alignment alignment) {
  auto& label = o.AddComponent<platform::Text>(text);
  label.fontSize = size;
  label.color = color;
  label.alignment = alignment;
  label.raycastTarget = false;
  return label;
}

platform::Button& ButtonOn(platform::Scene& scene, SceneObject& o, const std::string& sprite, platform::Color color,
                           const std::string& text, float textSize) {
  Picture(o, sprite, color, true);
  auto& button = o.AddComponent<platform::Button>();
  if (!text.empty()) Label(Fill(scene, "Label", o), text, textSize, kInk);
  return button;
}

}  // namespace NALVEX::Gumbrawl::UiBuild
