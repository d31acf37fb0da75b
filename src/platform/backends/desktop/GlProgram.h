#pragma once
#include <string>
#include <string_view>
#include <unordered_map>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace platform {

/// One linked GLSL ES 3.00 program and its uniforms by name. Needs the GL context it was
/// made in to be current whenever it is used or destroyed.
class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  /// Compiles and links; false with `error` holding the compiler's log, naming `name`.
  bool Build(std::string_view name, const char* vertexSource, const char* fragmentSource,
             std::string& error);
  /// Makes the program current.
  void Use() const;

  // Uniforms the program does not have (optimised away) are ignored.
  void Set(const char* uniform, int value);
  void Set(const char* uniform, float value);
  void Set(const char* uniform, const glm::vec2& value);
  void Set(const char* uniform, const glm::vec3& value);
  void Set(const char* uniform, const glm::vec4& value);
  void Set(const char* uniform, const glm::mat3& value);
  void Set(const char* uniform, const glm::mat4& value);

 private:
  int Location(const char* uniform);

  unsigned id = 0;
  std::unordered_map<std::string, int> locations;
};

}  // namespace platform
