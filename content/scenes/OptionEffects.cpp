/*
 * Reads the stored options through GameOptions and passes each to the part of the game it governs,
 * in one straight pass that keeps no state here.
 */
#include "scenes/OptionEffects.h"

#include "menus/GameOptions.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Text.h"
#include "scenes/ControlsLayout.h"
#include "scenes/SeeingOptions.h"

namespace NALVEX::Gumbrawl {

void OptionEffects::Apply(const platform::Settings& store, platform::Scene& scene) {
  GameOptions::ApplyHearing(store, scene);
  // Neither the keys nor the text scale below take the scene.
  GameOptions::ApplyKeys(store);
  platform::Text::SetSizeScale(GameOptions::Fraction(store, GameOptions::TextSize));
  // Switches are stored as integers and only 1 counts as on; the two percentages pass through as
  // whole numbers.
  ControlsLayout::ApplyControlsLayout(scene, {.leftHanded = GameOptions::Int(store, GameOptions::LeftHanded) == 1,
                                              .sizePercent = GameOptions::Int(store, GameOptions::ControlsSize),
                                              .opacityPercent = GameOptions::Int(store, GameOptions::ControlsOpacity)});
  SeeingOptions::SetHighContrastSign(scene, GameOptions::Int(store, GameOptions::HighContrastSign) == 1);
  SeeingOptions::SetReducedFlashing(scene, GameOptions::Int(store, GameOptions::ReducedFlashing) == 1);
}

}  // namespace NALVEX::Gumbrawl
