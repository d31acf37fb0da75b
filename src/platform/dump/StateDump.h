#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

class Engine;

/// The JSON picture of a running game that headless runs write (`dump`, `--dump-state`).
/// It is one object with a key per named section. The built-in sections come first:
///   scene           name of the active scene (null before one is loaded)
///   frame           frames run so far
///   time            scaled seconds since the start; unscaledTime: real seconds
///   timeScale       the global time scale; fixedDeltaTime: the physics step, scaled seconds
///   settings        every stored key with its int or text value, by key
///   objects         every object in creation order: path, active (in the hierarchy),
///                   activeSelf, components (type names in order)
///   labels          path -> text of every active and enabled text label; a path met again
///                   gets "#2", "#3", ... in creation order
/// Other code adds sections with AddSection; they follow in the order first added.
class StateDump {
 public:
  using Json = nlohmann::ordered_json;
  using Section = std::function<Json(Engine& engine)>;

  /// Adds the section `name`, or replaces the one of that name where it stands; lives until
  /// removed (the registry outlives engines).
  static void AddSection(std::string name, Section section);
  /// Removes a section, built-in ones included; false if none had that name.
  static bool RemoveSection(std::string_view name);
  /// Section names in dump order.
  static std::vector<std::string> SectionNames();

  /// The dump of `engine` as it is now (between frames).
  static Json Build(Engine& engine);
  /// Build as text, newline-terminated: pretty (indent 2) or one line. Bytes that are not
  /// UTF-8 become U+FFFD, so any label or setting text dumps.
  static std::string ToString(Engine& engine, bool pretty);
};

}  // namespace platform
