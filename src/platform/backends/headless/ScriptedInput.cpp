/*
 * Carries out named commands by looking the name up first and then calling the input, UI, ads or
 * OS module. Where a key, object, button or ad mode is not found, the function fills `error` with
 * a message that starts with the command's name and returns false before it changes any module.
 * The one piece of state kept here is the option handler; the rest lives in the modules called.
 */
#include "platform/backends/headless/ScriptedInput.h"

#include "platform/replay/Recorder.h"

#include <memory>
#include <optional>

#include "platform/ads/Ads.h"
#include "platform/backends/headless/ScriptedAdService.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/os/HeadlessOs.h"
#include "platform/os/Os.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"

namespace platform {

namespace {

// A scripted service already in place is reused, so its mode, latency and waiting loads survive:
// `ads latency 2` followed by `ads nofill` leaves both in force. The reference is taken before the
// move because `owned` gives the service up there.
ScriptedAdService& InstalledScriptedAds(Engine& engine) {
  Ads::Attach(engine);
  if (auto* scripted = dynamic_cast<ScriptedAdService*>(Ads::Service())) return *scripted;
  if (Ads::Service())
    Log::Write("ads: the scripted ad network replaces the installed ad service; ads loaded on it are forgotten");
  auto owned = std::make_unique<ScriptedAdService>();
  ScriptedAdService& scripted = *owned;
  scripted.Initialize(ScriptedAdService::kAppId);
  Ads::Install(std::move(owned));
  return scripted;
}

}  // namespace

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
  // A script types on the keyboard: its keys go through the player's key bindings.
  Input::SetDeviceKeyState(key, down);
  return true;
}

void ScriptedInput::SetAxes(Engine& engine, float horizontal, float vertical) {
  Input::Attach(engine);
  Input::SetAxisOverride("Horizontal", horizontal);
  Input::SetAxisOverride("Vertical", vertical);
}

namespace {
// Built on first use, so a handler can be set even during static initialisation. Until then both
// functions are empty, which is what the callers test for.
ScriptedInput::OptionHandler& Options() {
  static ScriptedInput::OptionHandler handler;
  return handler;
}
}  // namespace

void ScriptedInput::SetOptionHandler(OptionHandler handler) { Options() = std::move(handler); }

std::string ScriptedInput::CheckOption(std::string_view name, std::string_view value) {
  if (!Options().check) return "this program has no options";
  return Options().check(name, value);
}

// Does not run `check` itself, so `apply` must refuse a bad pair on its own. The option is
// recorded only after `apply` returns an empty string, which keeps refused options out of the
// replay.
bool ScriptedInput::SetOption(Engine& engine, std::string_view name, std::string_view value, std::string& error) {
  if (!Options().apply) {
    error = "option: this program has no options";
    return false;
  }
  if (std::string problem = Options().apply(engine, name, value); !problem.empty()) {
    error = "option: " + problem;
    return false;
  }
  Recorder::NoteOption(name, value);
  return true;
}

// Calls the button directly, with no pointer position involved, unlike Pointer. Having no active
// scene gives the same error as a missing object.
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

// The point is worked out anew on each call, so a pointer-up lands where the object is now, not
// where the finger went down. Both use one pointer id; if the object is no longer found, the call
// fails and the pointer stays as it was.
bool ScriptedInput::Pointer(Engine& engine, std::string_view nameOrPath, bool down, std::string& error) {
  const char* what = down ? "pointer-down" : "pointer-up";
  Scene* scene = engine.ActiveScene();
  SceneObject* object = scene ? scene->Find(nameOrPath) : nullptr;
  if (!object) {
    error = std::string(what) + ": no active object '" + std::string(nameOrPath) + "'";
    return false;
  }
  const std::optional<glm::vec2> point = UiSystem::ScreenPoint(*object);
  if (!point) {
    error = std::string(what) + ": '" + std::string(nameOrPath) + "' is not on a screen canvas";
    return false;
  }
  Input::Attach(engine);
  Input::SetPointer(kScriptPointerId, *point, down);
  return true;
}

bool ScriptedInput::IsAdModeName(std::string_view name) { return ScriptedAdService::ParseMode(name).has_value(); }

bool ScriptedInput::SetAdMode(Engine& engine, std::string_view name, std::string& error) {
  const auto mode = ScriptedAdService::ParseMode(name);
  if (!mode) {
    error = "ads: unknown ad mode '" + std::string(name) + "'";
    return false;
  }
  InstalledScriptedAds(engine).SetMode(*mode);
  return true;
}

void ScriptedInput::SetAdLatency(Engine& engine, double realSeconds) {
  InstalledScriptedAds(engine).SetLatency(realSeconds);
}

// The scripted ad network reads reachability when a load falls due, so a load made online can
// still fail after `network off`.
bool ScriptedInput::SetNetwork(bool reachable, std::string& /*error*/) {
  // Over whatever backend runs, so a desktop scripted run can go offline too.
  Os::OverrideNetworkReachability(reachable ? Reachability::ViaLocalArea : Reachability::NotReachable);
  return true;
}

}  // namespace platform
