#include "platform/backends/headless/ScriptedInput.h"

#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"

namespace platform {

bool ScriptedInput::IsKeyName(std::string_view name) {
  Key key = Key::None;
  return Input::KeyFromName(name, key);
}

bool ScriptedInput::SetKey(Engine& engine, std::string_view name, bool down, std::string& error) {
  Key key = Key::None;
  if (!Input::KeyFromName(name, key)) {
    error = std::string(down ? "press" : "release") + ": unknown key '" + std::string(name) + "'";
    return false;
  }
  Input::Attach(engine);
  Input::SetKeyState(key, down);
  return true;
}

void ScriptedInput::SetAxes(Engine& engine, float horizontal, float vertical) {
  Input::Attach(engine);
  Input::SetAxisOverride("Horizontal", horizontal);
  Input::SetAxisOverride("Vertical", vertical);
}

bool ScriptedInput::Click(Engine& engine, std::string_view nameOrPath, std::string& error) {
  Scene* scene = engine.ActiveScene();
  SceneObject* object = scene ? scene->Find(nameOrPath) : nullptr;
  if (!object) {
    error = "click: no active object '" + std::string(nameOrPath) + "'";
    return false;
  }
  Button* button = object->GetComponent<Button>();
  if (!button) {
    error = "click: '" + std::string(nameOrPath) + "' has no button";
    return false;
  }
  // A button that is not interactable ignores the click, as it ignores a tap: not a failure.
  button->Click();
  return true;
}

}  // namespace platform
