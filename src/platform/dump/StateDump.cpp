/*
 * Builds the JSON state dump from an ordered list of named section functions. The list is a
 * process-wide static that starts with the built-in sections; AddSection and RemoveSection edit
 * it, and Build calls each function with the engine and stores the result under its name. ToString
 * turns that object into text. Each Build calls the functions anew, so no result is cached here.
 * The list has no lock.
 */
#include "platform/dump/StateDump.h"

#include <algorithm>
#include <map>
#include <utility>

#include "platform/core/NumberText.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Text.h"

namespace platform {

namespace {

using Json = StateDump::Json;

// A float widened as is prints as 0.019999999552965164; its shortest decimal form is what was meant.
Json FloatJson(float value) { return Json(NumberText::ShortestFloat(value)); }

Json SettingsSection(Engine& engine) {
  Json out = Json::object();
  for (auto& [key, value] : engine.GetSettings().Entries()) {
    // Any alternative but int must be a string, or std::get throws.
    if (const int* number = std::get_if<int>(&value))
      out[key] = *number;
    else
      out[key] = std::get<std::string>(value);
  }
  return out;
}

Json ObjectsSection(Engine& engine) {
  Json out = Json::array();
  const Scene* scene = engine.ActiveScene();
  // Before a scene is loaded the section is an empty array, so its key is still in the dump.
  if (!scene) return out;
  for (const SceneObject* object : scene->Objects()) {
    Json components = Json::array();
    for (const auto& component : object->Components()) components.push_back(std::string(component->TypeName()));
    out.push_back(Json{{"path", object->Path()},
                       {"active", object->ActiveInHierarchy()},
                       {"activeSelf", object->ActiveSelf()},
                       {"components", std::move(components)}});
  }
  return out;
}

Json LabelsSection(Engine& engine) {
  Json out = Json::object();
  const Scene* scene = engine.ActiveScene();
  if (!scene) return out;
  // Sibling objects may share a name; numbering keeps every label instead of the last one.
  std::map<std::string, int> seen;
  for (const Text* label : scene->FindComponents<Text>()) {
    // Skipped labels are not counted, so the numbers depend on which labels are active now.
    if (!label->IsActiveAndEnabled()) continue;
    std::string key = label->Object().Path();
    // Three labels at "HUD/Score" get the keys "HUD/Score", "HUD/Score#2" and "HUD/Score#3".
    if (const int count = ++seen[key]; count > 1) key += "#" + std::to_string(count);
    out[key] = label->text;
  }
  return out;
}

struct Entry {
  std::string name;
  StateDump::Section section;
};

std::vector<Entry>& Sections() {
  // Built on the first call, so a caller that adds a section during static initialization still
  // finds the built-in ones ahead of its own.
  static std::vector<Entry> sections = {
      {"scene",
       [](Engine& e) { return e.ActiveScene() ? Json(e.ActiveScene()->Name()) : Json(nullptr); }},
      {"frame", [](Engine& e) { return Json(e.GetClock().FrameCount()); }},
      {"time", [](Engine& e) { return Json(e.GetClock().Time()); }},
      {"unscaledTime", [](Engine& e) { return Json(e.GetClock().UnscaledTime()); }},
      {"timeScale", [](Engine& e) { return FloatJson(e.GetClock().TimeScale()); }},
      {"fixedDeltaTime", [](Engine& e) { return FloatJson(e.GetClock().FixedDeltaTime()); }},
      {"settings", SettingsSection},
      {"objects", ObjectsSection},
      {"labels", LabelsSection},
  };
  return sections;
}

}  // namespace

void StateDump::AddSection(std::string name, Section section) {
  auto& sections = Sections();
  const auto found =
      std::find_if(sections.begin(), sections.end(), [&](const Entry& e) { return e.name == name; });
  if (found != sections.end()) {
    // Only the function is swapped, so the section keeps its place in the dump.
    found->section = std::move(section);
    return;
  }
  sections.push_back({std::move(name), std::move(section)});
}

bool StateDump::RemoveSection(std::string_view name) {
  auto& sections = Sections();
  const auto found =
      std::find_if(sections.begin(), sections.end(), [&](const Entry& e) { return e.name == name; });
  if (found == sections.end()) return false;
  sections.erase(found);
  return true;
}

std::vector<std::string> StateDump::SectionNames() {
  std::vector<std::string> names;
  for (const Entry& e : Sections()) names.push_back(e.name);
  return names;
}

StateDump::Json StateDump::Build(Engine& engine) {
  Json out = Json::object();
  // A copy, so a section that adds or removes sections cannot invalidate the walk.
  const std::vector<Entry> sections = Sections();
  // ordered_json keeps keys in insertion order, so the dump follows the list.
  for (const Entry& e : sections) out[e.name] = e.section(engine);
  return out;
}

std::string StateDump::ToString(Engine& engine, bool pretty) {
  // The replacing handler is what keeps dump() from throwing on bytes that are not UTF-8.
  std::string text = Build(engine).dump(pretty ? 2 : -1, ' ', false, Json::error_handler_t::replace);
  text += '\n';
  return text;
}

}  // namespace platform
