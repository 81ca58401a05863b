/*
 * Compiles a vertex and a fragment shader from source and links them into the one program the
 * object owns. Build runs Compile for the two stages in turn and stops at the first failure, with
 * the object left empty and the driver's log in error.
 */
#include "platform/render/GlProgram.h"

#include <fmt/format.h>

namespace stuntline {

namespace {

constexpr const char* kDesktopPrologue = "#version 330 core\n";
constexpr const char* kEsPrologue =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp int;\n"
    "precision highp sampler2D;\n"
    "precision highp sampler2DShadow;\n";

GLuint Compile(GLenum stage, const char* source, bool gles, const std::string& defines, std::string& log) {
  const GLuint shader = glCreateShader(stage);
  // The version line has to come first in GLSL, so the defines go between it and the source, which
  // must carry no version line of its own.
  const char* parts[3] = {gles ? kEsPrologue : kDesktopPrologue, defines.c_str(), source};
  glShaderSource(shader, 3, parts, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char text[2048] = {};
    glGetShaderInfoLog(shader, sizeof text, nullptr, text);
    log = text;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GlProgram::~GlProgram() { Release(); }

void GlProgram::Release() {
  if (id_) glDeleteProgram(id_);
  id_ = 0;
}

bool GlProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource, bool gles,
                      std::string& error, const std::string& defines) {
  // The old program goes first, so a failed rebuild leaves id 0 and not the earlier program.
  Release();
  std::string log;
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, gles, defines, log);
  if (!vs) {
    error = fmt::format("shader {} (vertex): {}", name, log);
    return false;
  }
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, gles, defines, log);
  if (!fs) {
    glDeleteShader(vs);
    error = fmt::format("shader {} (fragment): {}", name, log);
    return false;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, vs);
  glAttachShader(id_, fs);
  glLinkProgram(id_);
  // While attached, the shaders are only flagged for deletion; GL frees them together with the
  // program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char text[2048] = {};
    glGetProgramInfoLog(id_, sizeof text, nullptr, text);
    error = fmt::format("shader {} (link): {}", name, text);
    Release();
    return false;
  }
  return true;
}

}  // namespace stuntline
