#pragma once

namespace NALVEX::Gumbrawl {

/// Names of material properties the game sets.
class ShaderParams {
 public:
  /// The property that carries a fighter's body texture; every outfit and face change sets it.
  static constexpr const char* Texture = "_MainTex";
};

}  // namespace NALVEX::Gumbrawl
