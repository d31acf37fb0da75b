#include "scenes/UiBuild.h"

#include "art/SpriteArt.h"
#include "helpers/AnimPlayer.h"
#include "platform/anim/Clip.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/core/Assert.h"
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

platform::Image& Panel(SceneObject& o, platform::Color color, bool takesPointers, float borderScale) {
  platform::Image& image = Picture(o, SpriteArt::kPanel, color, takesPointers);
  image.sliced = true;
  image.borderScale = borderScale;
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
  Picture(o, sprite, color, true).sliced = true;
  auto& button = o.AddComponent<platform::Button>();
  if (!text.empty()) Label(Fill(scene, "Label", o), text, textSize, kInk);
  return button;
}

// A panel's opening: it grows into place from a little smaller. Played backwards, it closes.
Helpers::AnimPlayer& PanelTransition(SceneObject& panel) {
  static const auto opening = [] {
    auto made = platform::Clip::Create(
        {.name = "PanelOpen",
         .length = kPanelTransitionSeconds,
         .tracks = {platform::ClipTrack::LocalScale(
             "", {{0.f, glm::vec3(0.92f, 0.92f, 1.f)}, {kPanelTransitionSeconds, glm::vec3(1.f)}})}});
    PLATFORM_ASSERT(made.Ok(), "UiBuild: the panel clip is broken");
    return made.value;
  }();
  auto& clips = panel.AddComponent<platform::ClipPlayer>();
  clips.playAutomatically = false;
  clips.clip = opening;
  auto& player = panel.AddComponent<Helpers::AnimPlayer>();
  player.anim = clips;
  return player;
}

void FightersArt(platform::Scene& scene, SceneObject& screen, float spread, float floor, glm::vec2 size) {
  // A glow from the floor up, so the dark screen has a stage for the fighters.
  SceneObject& glow = Fill(scene, "Glow", screen);
  UiRect::Ensure(glow).SetAnchors({0.f, 0.f}, {1.f, 0.55f});
  Picture(glow, SpriteArt::kFade, platform::ColorFromBytes(60, 80, 150, 110));
  const platform::Color kShade = platform::ColorFromBytes(120, 140, 200, 200);
  for (const float side : {-1.f, 1.f}) {
    SceneObject& spot = Place(scene, side < 0.f ? "LeftShadow" : "RightShadow", screen, {0.5f, 0.f}, {0.5f, 0.5f},
                              {side * spread, floor - 2.f}, {size.x * 0.83f, size.y * 0.11f});
    Picture(spot, SpriteArt::kIndicator, platform::ColorFromBytes(0, 0, 0, 120));
    // The fighter stands on its shadow: drawn after it, and part of it for the layout.
    SceneObject& fighter = Place(scene, side < 0.f ? "LeftFighter" : "RightFighter", spot, {0.5f, 0.5f},
                                 {0.5f, 0.f}, {0.f, 2.f}, size);
    Picture(fighter, side < 0.f ? SpriteArt::kFighter : SpriteArt::kFighterLeft, kShade).preserveAspect = true;
  }
}

void LoadingArt(platform::Scene& scene, SceneObject& screen) {
  FightersArt(scene, screen, 470.f, 72.f, {240.f, 300.f});
  Label(Place(scene, "GameTitle", screen, {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -60.f}, {800.f, 110.f}), "GUMBRAWL", 92.f,
        platform::ColorFromBytes(255, 220, 60));
}

}  // namespace NALVEX::Gumbrawl::UiBuild
