#include "app/DesktopShortcuts.h"

#include <array>
#include <string_view>

#include "platform/backends/headless/ScriptedInput.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "platform/scene/FrameStep.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"

namespace NALVEX::Gumbrawl {

namespace {

using platform::Key;

struct Screen {
  std::string_view shown;
  std::array<std::string_view, 2> escape;
  std::array<std::string_view, 2> enter;
};

// Topmost first: the loading screens cover everything, the ad overlays swallow every tap, the
// score board opens over the menu, the wardrobe and the options replace the menu.
constexpr std::array<Screen, 8> kScreens = {{
    {"LoadingScreen", {}, {"ContinueButton"}},
    {"Canvas/Loading", {}, {}},
    {"Canvas/AdLoading", {}, {}},
    {"Canvas/Options", {"OptionsBackButton"}, {}},
    {"Canvas/ScoreBoard", {"NextWaveButton"}, {"NextWaveButton"}},
    {"Canvas/Wardrobe", {"BackButton"}, {"BuyButton", "SelectButton"}},
    {"Canvas/Menu", {}, {"PlayButton"}},
    {"Canvas", {}, {"PlayButton"}},
}};

// First active descendant of that name, depth first in sibling order.
platform::SceneObject* FindUnder(const platform::Transform& parent, std::string_view name) {
  for (std::size_t i = 0; i < parent.ChildCount(); ++i) {
    platform::Transform& child = parent.Child(i);
    if (!child.Object().ActiveInHierarchy()) continue;
    if (child.Object().Name() == name) return &child.Object();
    if (platform::SceneObject* found = FindUnder(child, name)) return found;
  }
  return nullptr;
}

std::string PathOf(const platform::SceneObject& object) {
  std::string path = object.Name();
  for (const platform::Transform* t = object.GetTransform().Parent(); t; t = t->Parent())
    path = t->Object().Name() + "/" + path;
  return path;
}

}  // namespace

std::string DesktopShortcuts::Press(platform::Engine& engine, Key key) {
  platform::Scene* scene = engine.ActiveScene();
  if (!scene || (key != Key::Escape && key != Key::Enter)) return {};
  for (const Screen& screen : kScreens) {
    const platform::SceneObject* shown = scene->Find(screen.shown);
    if (!shown) continue;
    for (std::string_view name : key == Key::Escape ? screen.escape : screen.enter) {
      if (name.empty()) break;
      platform::SceneObject* object = FindUnder(shown->GetTransform(), name);
      const platform::Button* button = object ? object->GetComponent<platform::Button>() : nullptr;
      if (!button || !button->IsInteractable()) continue;
      const std::string path = PathOf(*object);
      std::string error;
      if (!platform::ScriptedInput::Click(engine, path, error)) {
        platform::Log::Write("shortcut: " + error);
        return {};
      }
      return path;
    }
    return {};  // the focused screen has nothing for this key now
  }
  return {};
}

void DesktopShortcuts::Attach(platform::Engine& engine) {
  // The input state's own hooks must come first: they open the frame's key edges.
  platform::Input::Attach(engine);
  engine.AddFrameHook(platform::FrameStep::PlatformEvents, [&engine] {
    for (const Key key : {Key::Escape, Key::Enter})
      if (platform::Input::GetKeyDown(key)) Press(engine, key);
  });
}

}  // namespace NALVEX::Gumbrawl
