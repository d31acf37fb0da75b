#include "scenes/OptionEffects.h"

#include <array>
#include <string>

#include "menus/GameOptions.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Text.h"
#include "scenes/ControlsLayout.h"
#include "scenes/SeeingOptions.h"

namespace NALVEX::Gumbrawl {

namespace {

struct KeyOption {
  platform::KeyAction action;
  const char* key;
};
constexpr std::array<KeyOption, platform::kKeyActionCount> kKeyOptions = {{
    {platform::KeyAction::Up, GameOptions::KeyUp},
    {platform::KeyAction::Down, GameOptions::KeyDown},
    {platform::KeyAction::Left, GameOptions::KeyLeft},
    {platform::KeyAction::Right, GameOptions::KeyRight},
    {platform::KeyAction::Attack, GameOptions::KeyAttack},
}};

void ApplyKeys(const platform::Settings& store) {
  // From the defaults up, so a key the store no longer names lets go of its action.
  platform::Input::ResetKeyBindings();
  for (const KeyOption& option : kKeyOptions) {
    const std::string name = GameOptions::Text(store, option.key);
    platform::Key key = platform::Key::None;
    if (name.empty() || !platform::Input::KeyFromName(name, key)) continue;
    // Two rows naming one key (a file edited by hand): the later action has it, as if chosen last.
    if (!platform::Input::BindKey(option.action, key))
      platform::Log::Write("options: " + name + " cannot be chosen for " +
                           std::string(platform::Input::ActionName(option.action)));
  }
  platform::PadButton button = platform::PadButton::A;
  const std::string pad = GameOptions::Text(store, GameOptions::PadAttack);
  if (pad.empty() || !platform::Input::PadButtonFromName(pad, button)) button = platform::PadButton::A;
  platform::Input::SetPadAttackButton(button);
}

}  // namespace

void OptionEffects::Apply(const platform::Settings& store, platform::Scene& scene) {
  GameOptions::ApplyHearing(store, scene);
  ApplyKeys(store);
  platform::Text::SetSizeScale(GameOptions::Fraction(store, GameOptions::TextSize));
  ControlsLayout::ApplyControlsLayout(scene, {.leftHanded = GameOptions::Int(store, GameOptions::LeftHanded) == 1,
                                              .sizePercent = GameOptions::Int(store, GameOptions::ControlsSize),
                                              .opacityPercent = GameOptions::Int(store, GameOptions::ControlsOpacity)});
  SeeingOptions::SetHighContrastSign(scene, GameOptions::Int(store, GameOptions::HighContrastSign) == 1);
  SeeingOptions::SetReducedFlashing(scene, GameOptions::Int(store, GameOptions::ReducedFlashing) == 1);
}

}  // namespace NALVEX::Gumbrawl
