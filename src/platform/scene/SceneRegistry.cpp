#include "platform/scene/SceneRegistry.h"

#include <map>

namespace platform {

namespace {
std::map<std::string, SceneRegistry::Builder, std::less<>>& Builders() {
  static std::map<std::string, SceneRegistry::Builder, std::less<>> builders;
  return builders;
}
}  // namespace

void SceneRegistry::Register(std::string name, Builder builder) {
  Builders()[std::move(name)] = std::move(builder);
}

const SceneRegistry::Builder* SceneRegistry::Find(std::string_view name) {
  auto& b = Builders();
  auto it = b.find(name);
  return it == b.end() ? nullptr : &it->second;
}

std::vector<std::string> SceneRegistry::Names() {
  std::vector<std::string> names;
  for (const auto& [name, builder] : Builders()) names.push_back(name);
  return names;
}

}  // namespace platform
