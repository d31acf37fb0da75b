/*
 * Builds interface pieces in layers. Place and Fill create a child and set its rectangle, Picture,
 * Panel and Label add what it draws, and ButtonOn, FightersArt and LoadingScreen combine these
 * into whole widgets. Children are drawn in the order they are created, so the order of the calls
 * decides what covers what. The loading screen comes back as references to the parts that change
 * during a load, with the screen and its continue button still hidden.
 */
#include "scenes/UiBuild.h"

#include "art/SpriteArt.h"
#include "helpers/AnimPlayer.h"
#include "platform/anim/Clip.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/core/Assert.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/PortraitPlacement.h"

namespace NALVEX::Gumbrawl::UiBuild {

using platform::SceneObject;
using platform::UiRect;

SceneObject& Place(platform::Scene& scene, const std::string& name, SceneObject& parent, glm::vec2 anchor,
                   glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
  SceneObject& o = scene.CreateObject(name, &parent.GetTransform());
  UiRect& rect = UiRect::Ensure(o);
  // Both anchors are the same point, so the size delta is the full size and does not change with
  // the parent.
  rect.SetAnchors(anchor, anchor);
  rect.SetPivot(pivot);
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(position);
  return o;
}

void InPortrait(SceneObject& o, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
  // This only adds the portrait alternative; the rectangle set by Place stays as the landscape
  // one. Call it once for an object, since each call adds another component.
  auto& placement = o.AddComponent<platform::PortraitPlacement>();
  placement.portrait = {.anchorMin = anchor, .anchorMax = anchor, .pivot = pivot, .position = position, .sizeDelta = size};
}

SceneObject& Fill(platform::Scene& scene, const std::string& name, SceneObject& parent) {
  SceneObject& o = scene.CreateObject(name, &parent.GetTransform());
  UiRect& rect = UiRect::Ensure(o);
  // The anchors span the parent from corner to corner, so a zero size delta means no margin and
  // the child follows the parent's size.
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
  // A label often lies over a button's picture; if it caught pointers, it would take the taps
  // meant for the button.
  label.raycastTarget = false;
  return label;
}

platform::Button& ButtonOn(platform::Scene& scene, SceneObject& o, const std::string& sprite, platform::Color color,
                           const std::string& text, float textSize) {
  // The picture is what catches the taps, so it is made with takesPointers set to true.
  Picture(o, sprite, color, true).sliced = true;
  auto& button = o.AddComponent<platform::Button>();
  // With an empty text no child is made, which leaves the caller free to add a "Label" of its own
  // and keep a handle to it.
  if (!text.empty()) Label(Fill(scene, "Label", o), text, textSize, kInk);
  return button;
}

// A panel's opening: it grows into place from a little smaller. Played backwards, it closes.
Helpers::AnimPlayer& PanelTransition(SceneObject& panel) {
  // Built on the first call and then shared by every panel. The empty track path aims at the
  // object that holds the player, so the clip fits any panel.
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
  // The panel must not animate by itself when it is created; the AnimPlayer below decides when the
  // clip runs and in which direction.
  clips.playAutomatically = false;
  clips.clip = opening;
  auto& player = panel.AddComponent<Helpers::AnimPlayer>();
  player.anim = clips;
  return player;
}

void FightersArt(platform::Scene& scene, SceneObject& screen, float spread, float floor, glm::vec2 size,
                 glm::vec2 upright) {
  // A glow from the floor up, so the dark screen has a stage for the fighters.
  SceneObject& glow = Fill(scene, "Glow", screen);
  // Cuts the filling rectangle down to the lower 55 percent of the screen, still at full width.
  UiRect::Ensure(glow).SetAnchors({0.f, 0.f}, {1.f, 0.55f});
  Picture(glow, "", platform::ColorFromBytes(60, 80, 150, 110)).fadesUp = true;
  const platform::Color kShade = platform::ColorFromBytes(120, 140, 200, 200);
  for (const float side : {-1.f, 1.f}) {
    // The shadow's centre lies 2 units under the floor and the fighter's feet 2 units above that
    // centre, so with a floor of 72 the shadow is at 70 and the feet are at 72. Change both
    // offsets together.
    SceneObject& spot = Place(scene, side < 0.f ? "LeftShadow" : "RightShadow", screen, {0.5f, 0.f}, {0.5f, 0.5f},
                              {side * spread, floor - 2.f}, {size.x * 0.83f, size.y * 0.11f});
    // Only the shadow needs a portrait placement: the fighter is its child, so it moves along and
    // keeps its feet on the floor.
    InPortrait(spot, {0.5f, 0.f}, {0.5f, 0.5f}, {side * upright.x, upright.y - 2.f}, {size.x * 0.83f, size.y * 0.11f});
    Picture(spot, SpriteArt::kIndicator, platform::ColorFromBytes(0, 0, 0, 120));
    // The fighter stands on its shadow: drawn after it, and part of it for the layout.
    SceneObject& fighter = Place(scene, side < 0.f ? "LeftFighter" : "RightFighter", spot, {0.5f, 0.5f},
                                 {0.5f, 0.f}, {0.f, 2.f}, size);
    Picture(fighter, side < 0.f ? SpriteArt::kFighter : SpriteArt::kFighterLeft, kShade).preserveAspect = true;
  }
}

void LoadingArt(platform::Scene& scene, SceneObject& screen) {
  // Upright, the fighters move in from 470 to 200 units off the centre. Each is 240 wide, so its
  // outer edge is at 320, inside the 380 units that half of a 760-unit portrait layout gives.
  FightersArt(scene, screen, 470.f, 72.f, {240.f, 300.f}, {200.f, 72.f});
  SceneObject& title = Place(scene, "GameTitle", screen, {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -60.f}, {800.f, 110.f});
  InPortrait(title, {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -60.f}, {700.f, 110.f});
  Label(title, "GUMBRAWL", 92.f, platform::ColorFromBytes(255, 220, 60));
}

LoadingScreenParts LoadingScreen(platform::Scene& scene, SceneObject& parent) {
  SceneObject& screen = Fill(scene, "LoadingScreen", parent);
  // The picture catches pointers as well, so taps cannot reach the interface underneath during a
  // load.
  Picture(screen, "", platform::ColorFromBytes(16, 20, 36), true);  // the old scene is gone for the player
  LoadingArt(scene, screen);

  SceneObject& track = Place(scene, "LoadingBar", screen, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, -20.f}, {640.f, 32.f});
  Panel(track, platform::ColorFromBytes(50, 56, 80), false, 0.8f);
  // On the bar, so it goes with the bar when the continue button takes its place.
  Label(Place(scene, "Label", track, {0.5f, 1.f}, {0.5f, 0.f}, {0.f, 40.f}, {600.f, 80.f}), "LOADING...", 52.f);
  SceneObject& fill = Fill(scene, "Fill", Fill(scene, "FillArea", track));
  Panel(fill, platform::ColorFromBytes(90, 210, 90), false, 0.8f);
  // The slider only shows progress: it drives the fill's rectangle, and with interactable off the
  // player cannot drag it. The range is set before the value, and the starting zero is set without
  // telling listeners.
  auto& bar = track.AddComponent<platform::Slider>();
  bar.fillRect = UiRect::Ensure(fill);
  bar.interactable = false;
  bar.SetMinValue(0.f);
  bar.SetMaxValue(1.f);
  bar.SetValueWithoutNotify(0.f);

  // Centred on the same point as the bar, so the two are meant to be shown in turn. The button
  // fills this holder, and showing or hiding the holder switches both.
  SceneObject& activation =
      Place(scene, "SceneActivation", screen, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, -20.f}, {420.f, 90.f});
  platform::Button& button = ButtonOn(scene, Fill(scene, "ContinueButton", activation), SpriteArt::kButton,
                                      platform::ColorFromBytes(90, 210, 90), "TAP TO CONTINUE", 34.f);
  // Hidden separately from the screen, so that showing the screen brings up the bar without the
  // continue button.
  activation.SetActive(false);
  screen.SetActive(false);
  return {screen, bar, activation, button};
}

}  // namespace NALVEX::Gumbrawl::UiBuild
