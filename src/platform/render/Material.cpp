/*
 * Keeps textures, floats and colours in separate maps, so one name can hold a value of each kind.
 * Setters add or replace through Put, while getters hand back null or the fallback for a missing
 * name without inserting it.
 */
#include "platform/render/Material.h"

namespace platform {

namespace {
template <class Map, class Value>
void Put(Map& map, std::string_view key, Value value) {
  // The maps' std::less<> lets a string_view be searched directly, so a std::string is built only
  // for a new key.
  auto it = map.find(key);
  if (it != map.end())
    it->second = std::move(value);
  else
    map.emplace(std::string(key), std::move(value));
}
}  // namespace

void Material::SetTexture(std::string_view property, std::shared_ptr<const Texture> texture) {
  if (!texture) {
    // Erasing instead of storing null keeps HasTexture false for a removed texture.
    if (auto it = textures.find(property); it != textures.end()) textures.erase(it);
    return;
  }
  Put(textures, property, std::move(texture));
}

std::shared_ptr<const Texture> Material::GetTexture(std::string_view property) const {
  auto it = textures.find(property);
  return it == textures.end() ? nullptr : it->second;
}

void Material::SetFloat(std::string_view property, float value) { Put(floats, property, value); }

float Material::GetFloat(std::string_view property, float fallback) const {
  auto it = floats.find(property);
  return it == floats.end() ? fallback : it->second;
}

void Material::SetColor(std::string_view property, const Color& value) { Put(colors, property, value); }

Color Material::GetColor(std::string_view property, const Color& fallback) const {
  auto it = colors.find(property);
  return it == colors.end() ? fallback : it->second;
}

}  // namespace platform
