/*
 * Compiles one shader source twice, with and without TEXTURED, and picks the build at each flush
 * by comparing the texture with the white one. Begin must come before a run of flushes, as it
 * gives both builds their matrix.
 */
#include "platform/backends/desktop/UnlitProgram.h"

#include "platform/backends/desktop/QuadBatch.h"

namespace platform {

namespace {

const char* kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
#ifdef TEXTURED
out vec2 vUv;
#endif
out vec4 vColor;
void main() {
#ifdef TEXTURED
  vUv = aUv;
#endif
  vColor = aColor;
  gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

const char* kFragment = R"(
precision highp float;
in vec4 vColor;
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;
#endif
out vec4 outColor;
void main() {
#ifdef TEXTURED
  outColor = texture(uTexture, vUv) * vColor;
#else
  outColor = vColor;
#endif
}
)";

}  // namespace

bool UnlitProgram::Build(std::string& error) {
  const std::string head = "#version 300 es\n";
  // GLSL wants #version ahead of other code, so the define is put in after it.
  const std::string texturedHead = head + "#define TEXTURED\n";
  return textured.Build("unlit", (texturedHead + kVertex).c_str(), (texturedHead + kFragment).c_str(), error) &&
         plain.Build("unlit plain", (head + kVertex).c_str(), (head + kFragment).c_str(), error);
}

// Uniforms belong to one program, so each build is made current and given its own. Plain comes
// last, which is what `current` then records.
void UnlitProgram::Begin(const glm::mat4& matrix) {
  textured.Use();
  textured.Set("uMatrix", matrix);
  textured.Set("uTexture", 0);
  plain.Use();
  plain.Set("uMatrix", matrix);
  current = &plain;
}

int UnlitProgram::Flush(QuadBatch& quads, unsigned texture) {
  if (quads.Empty()) return 0;
  const GlProgram& wanted = texture == white ? plain : textured;
  if (current != &wanted) {
    wanted.Use();
    current = &wanted;
  }
  return quads.Flush(texture);
}

}  // namespace platform
