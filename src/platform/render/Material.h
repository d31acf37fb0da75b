#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/render/Texture.h"
#include "platform/ui/Color.h"

namespace platform {

/// How a surface is drawn: a shader name, a base colour and named texture, float and colour
/// properties. A value type: copying gives an independent material (textures stay shared).
/// Renderers hold shared ones by std::shared_ptr and make their own copies on demand.
class Material {
 public:
  /// The property that carries a surface's main (body) texture.
  static constexpr std::string_view kMainTexture = "_MainTex";
  /// The shader a new material uses: lit by the sun and ambient light, fogged, texture × colour.
  static constexpr std::string_view kDefaultShader = "lit";
  /// A float that, above 0, says the main texture is one colour across each triangle (a
  /// palette whose cell every corner points at), so a renderer may read it per vertex.
  static constexpr std::string_view kPerVertexTextureProperty = "_PerVertexTexture";
  /// A float that, above 0, says nothing is ever seen behind this opaque surface (a floor
  /// that everything stands on), so a renderer may draw it after the other opaque ones.
  static constexpr std::string_view kGroundProperty = "_Ground";

  /// A white, untextured material with the default shader.
  Material() = default;
  /// A named material drawn with `shader`.
  explicit Material(std::string name, std::string shader = std::string(kDefaultShader))
      : name(std::move(name)), shader(std::move(shader)) {}

  /// For logs and dumps.
  std::string name;
  /// The renderer picks its program by this name.
  std::string shader{kDefaultShader};
  /// Multiplies the main texture (white: none).
  Color color{1.f, 1.f, 1.f, 1.f};

  /// Sets the texture property `property`; a null texture removes it.
  void SetTexture(std::string_view property, std::shared_ptr<const Texture> texture);
  /// The texture of `property`, or nullptr if it has none.
  std::shared_ptr<const Texture> GetTexture(std::string_view property) const;
  /// Whether the texture property `property` is set.
  bool HasTexture(std::string_view property) const { return textures.contains(property); }
  /// The "_MainTex" property.
  std::shared_ptr<const Texture> MainTexture() const { return GetTexture(kMainTexture); }
  /// Sets (or with null removes) the "_MainTex" property.
  void SetMainTexture(std::shared_ptr<const Texture> texture) { SetTexture(kMainTexture, std::move(texture)); }

  /// Sets the float property `property` (added if new).
  void SetFloat(std::string_view property, float value);
  /// The float of `property`, or `fallback` if it has none.
  float GetFloat(std::string_view property, float fallback = 0.f) const;
  /// Whether the float property `property` is set.
  bool HasFloat(std::string_view property) const { return floats.contains(property); }

  /// Sets the colour property `property` (float RGBA, added if new).
  void SetColor(std::string_view property, const Color& value);
  /// The colour of `property`, or `fallback` if it has none.
  Color GetColor(std::string_view property, const Color& fallback = Color(1.f)) const;
  /// Whether the colour property `property` is set.
  bool HasColor(std::string_view property) const { return colors.contains(property); }

  /// Every property of a kind, by name (what a renderer uploads).
  const std::map<std::string, std::shared_ptr<const Texture>, std::less<>>& Textures() const { return textures; }
  /// Float properties by name.
  const std::map<std::string, float, std::less<>>& Floats() const { return floats; }
  /// Colour properties by name.
  const std::map<std::string, Color, std::less<>>& Colors() const { return colors; }

  /// Same name, shader, colour and properties (textures compared by identity).
  friend bool operator==(const Material&, const Material&) = default;

 private:
  std::map<std::string, std::shared_ptr<const Texture>, std::less<>> textures;
  std::map<std::string, float, std::less<>> floats;
  std::map<std::string, Color, std::less<>> colors;
};

}  // namespace platform
