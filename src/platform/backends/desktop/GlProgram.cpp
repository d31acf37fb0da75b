/*
 * Compiles and links a vertex and fragment shader pair into one GL program and sets its uniforms
 * by name. Build swaps the new program in only after it has linked, and Location remembers each
 * uniform's place until the next successful Build. A GL context must be current throughout, and
 * Use must come before Set, because glUniform calls write to the program in use.
 */
#include "platform/backends/desktop/GlProgram.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "platform/backends/desktop/DriverAllocationScope.h"

namespace platform {

namespace {

std::string InfoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram)
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // GL's length includes the closing zero and is 0 when there is no log; the one spare byte then
  // makes an empty string.
  std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)), '\0');
  if (isProgram)
    glGetProgramInfoLog(object, length, nullptr, log.data());
  else
    glGetShaderInfoLog(object, length, nullptr, log.data());
  std::string text(log.data());
  // Keeps the error on one line.
  for (char& c : text)
    if (c == '\n') c = ' ';
  return text;
}

// Returns 0 on failure, a name GL never gives a shader, with the reason in `error`.
GLuint Compile(GLenum kind, const char* source, std::string& error) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  {
    const DriverAllocationScope driver;
    glCompileShader(shader);
  }
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  error = (kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + InfoLog(shader, false);
  glDeleteShader(shader);
  return 0;
}

}  // namespace

GlProgram::~GlProgram() {
  if (id) glDeleteProgram(id);
}

bool GlProgram::Build(std::string_view name, const char* vertexSource, const char* fragmentSource,
                      std::string& error) {
  std::string why;
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, why);
  // Skipped when the vertex shader failed, so `why` keeps the first failure.
  const GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, fragmentSource, why) : 0;
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    error = "shader '" + std::string(name) + "': " + why;
    return false;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  {
    const DriverAllocationScope driver;
    glLinkProgram(program);
  }
  // The shaders are still attached, so GL only marks them and frees them along with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    error = "shader '" + std::string(name) + "': link: " + InfoLog(program, true);
    glDeleteProgram(program);
    return false;
  }
  // The old program goes only now, so a failed Build leaves the previous one usable.
  if (id) glDeleteProgram(id);
  id = program;
  // Locations belong to one linked program and may differ in the next.
  locations.clear();
  return true;
}

void GlProgram::Use() const { glUseProgram(id); }

int GlProgram::Location(const char* uniform) {
  auto it = locations.find(uniform);
  // A name the program does not use gives -1, which is remembered too; glUniform calls silently
  // ignore that location.
  if (it == locations.end()) it = locations.emplace(uniform, glGetUniformLocation(id, uniform)).first;
  return it->second;
}

void GlProgram::Set(const char* uniform, int value) { glUniform1i(Location(uniform), value); }
void GlProgram::Set(const char* uniform, float value) { glUniform1f(Location(uniform), value); }
void GlProgram::Set(const char* uniform, const glm::vec2& v) { glUniform2fv(Location(uniform), 1, glm::value_ptr(v)); }
void GlProgram::Set(const char* uniform, const glm::vec3& v) { glUniform3fv(Location(uniform), 1, glm::value_ptr(v)); }
void GlProgram::Set(const char* uniform, const glm::vec4& v) { glUniform4fv(Location(uniform), 1, glm::value_ptr(v)); }
void GlProgram::Set(const char* uniform, const glm::mat3& m) {
  // GL_FALSE means no transposing: glm stores matrices by column, as GL expects.
  glUniformMatrix3fv(Location(uniform), 1, GL_FALSE, glm::value_ptr(m));
}
void GlProgram::Set(const char* uniform, const glm::mat4& m) {
  glUniformMatrix4fv(Location(uniform), 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace platform
