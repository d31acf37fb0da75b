#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Scene;

/// Scenes are built in code by named builder functions. A builder fills an empty scene with
/// its objects; the engine runs it when the scene is loaded.
class SceneRegistry {
 public:
  using Builder = std::function<void(Scene&)>;

  /// Adds or replaces the builder of `name`.
  static void Register(std::string name, Builder builder);
  /// nullptr if no scene has that name.
  static const Builder* Find(std::string_view name);
  static std::vector<std::string> Names();
};

}  // namespace platform
