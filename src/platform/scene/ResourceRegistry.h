#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace platform {

class Scene;
class SceneObject;

/// Named templates that live outside every scene (the toast, say). A builder makes the
/// template's object tree in the engine's dormant resource store and returns its root;
/// Engine::LoadResource builds it on first use and hands out the same template after.
class ResourceRegistry {
 public:
  using Builder = std::function<SceneObject&(Scene&)>;

  static void Register(std::string name, Builder builder);
  /// nullptr if nothing has that name.
  static const Builder* Find(std::string_view name);
};

}  // namespace platform
