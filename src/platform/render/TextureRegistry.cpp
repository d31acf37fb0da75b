/*
 * Keeps one process-wide map from a texture's name to a shared hold on it, so erasing an entry
 * frees the image only when no one else holds it.
 */
#include "platform/render/TextureRegistry.h"

#include <map>

namespace platform {

namespace {
// Built on the first call, so it is ready even during static initialisation; std::less<> lets Find
// and Remove look up a string_view without building a string.
std::map<std::string, std::shared_ptr<const Texture>, std::less<>>& Textures() {
  static std::map<std::string, std::shared_ptr<const Texture>, std::less<>> textures;
  return textures;
}
}  // namespace

void TextureRegistry::Add(std::shared_ptr<const Texture> texture) {
  if (!texture) return;
  const std::string name = texture->Name();
  Textures()[name] = std::move(texture);
}

std::shared_ptr<const Texture> TextureRegistry::Find(std::string_view name) {
  auto it = Textures().find(name);
  return it == Textures().end() ? nullptr : it->second;
}

bool TextureRegistry::Remove(std::string_view name) {
  auto it = Textures().find(name);
  if (it == Textures().end()) return false;
  Textures().erase(it);
  return true;
}

void TextureRegistry::Clear() { Textures().clear(); }

std::vector<std::string> TextureRegistry::Names() {
  std::vector<std::string> out;
  for (const auto& [name, texture] : Textures()) out.push_back(name);
  return out;
}

}  // namespace platform
