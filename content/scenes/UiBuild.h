#pragma once
#include <string>

#include <glm/vec2.hpp>

#include "platform/scene/SceneObject.h"
#include "platform/ui/Alignment.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace platform {
class Scene;
}

namespace NALVEX::Helpers {
class AnimPlayer;
}

/// Small builders the scenes lay out their canvases with (layout units of the 1280 × 720
/// reference screen). Free functions in their own namespace, so a scene's layout code can
/// `using namespace UiBuild;` and read like a list of widgets.
namespace NALVEX::Gumbrawl::UiBuild {

inline const platform::Color kWhite{1.f, 1.f, 1.f, 1.f};
/// Text on light panels.
inline const platform::Color kInk = platform::ColorFromBytes(30, 30, 40);
/// The dimming veil of overlays.
inline const platform::Color kDim = platform::ColorFromBytes(10, 12, 20, 150);

/// A child placed by point anchors: `anchor` and `pivot` as fractions, `position` the
/// pivot's offset from the anchor and `size` in layout units.
platform::SceneObject& Place(platform::Scene& scene, const std::string& name, platform::SceneObject& parent,
                             glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position, glm::vec2 size);
/// On a portrait screen, `o` stands by point anchors at `anchor` instead (pivot, position and
/// size as for Place); elsewhere it keeps its own placement.
void InPortrait(platform::SceneObject& o, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position, glm::vec2 size);
/// A child that fills its parent.
platform::SceneObject& Fill(platform::Scene& scene, const std::string& name, platform::SceneObject& parent);
/// An image of the named sprite ("" for a plain colour); `takesPointers` makes it catch taps.
platform::Image& Picture(platform::SceneObject& o, const std::string& sprite, platform::Color color = kWhite,
                         bool takesPointers = false);
/// A text label that lets taps through; `size` in layout units.
platform::Text& Label(platform::SceneObject& o, const std::string& text, float size, platform::Color color = kWhite,
                      platform::Alignment alignment = platform::Alignment::MiddleCenter);
/// A rounded panel (the sliced panel sprite) of `color` on `o`; `borderScale` sizes its
/// corners (1: 20 layout units of radius).
platform::Image& Panel(platform::SceneObject& o, platform::Color color, bool takesPointers = false,
                       float borderScale = 1.f);
/// A button on `o`: its sliced picture takes the taps, and a non-empty `text` goes on a
/// filling "Label" child in ink.
platform::Button& ButtonOn(platform::Scene& scene, platform::SceneObject& o, const std::string& sprite,
                           platform::Color color, const std::string& text, float textSize);

/// How long a panel's opening takes; played backwards, its closing.
inline constexpr float kPanelTransitionSeconds = 0.2f;
/// Gives `panel` its opening (a small grow into place) and the AnimPlayer that plays it when
/// the panel shows and backwards when it hands over to another (TogglePanel).
Helpers::AnimPlayer& PanelTransition(platform::SceneObject& panel);

/// Two fighter silhouettes squaring up on a floor glow over `screen` (a full-screen
/// rectangle), `spread` layout units either side of the centre, feet `floor` units up, each
/// `size` units (on a portrait screen the spread and floor of `upright`); none of it takes taps.
void FightersArt(platform::Scene& scene, platform::SceneObject& screen, float spread, float floor, glm::vec2 size,
                 glm::vec2 upright);
/// The loading screens' art on `screen`: the game's title along the top and the two fighters.
void LoadingArt(platform::Scene& scene, platform::SceneObject& screen);

/// The parts of a loading screen that a scene loader drives.
struct LoadingScreenParts {
  platform::SceneObject& screen;
  platform::Slider& bar;
  platform::SceneObject& activation;
  platform::Button& continueButton;
};
/// A hidden, opaque "LoadingScreen" under `parent` that swallows taps: the loading art, the
/// "LoadingBar" (0..1) with "LOADING..." on it, and in the bar's place the hidden
/// "SceneActivation/ContinueButton" that lets the loaded scene in.
LoadingScreenParts LoadingScreen(platform::Scene& scene, platform::SceneObject& parent);

}  // namespace NALVEX::Gumbrawl::UiBuild
