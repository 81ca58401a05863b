#pragma once
// One linked GL shader program. Each shader is written once in the common
// subset of GLSL 330 core and GLSL ES 300; the version line and precision
// statements are put in front for the context at hand.
#include "platform/render/GlApi.h"

#include <string>

namespace stuntline {

class GlProgram {
 public:
  GlProgram() = default;
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;
  ~GlProgram();

  /// Compile and link, with these #define lines in front of both shaders; false with the driver's log in error.
  bool Build(const char* name, const char* vertexSource, const char* fragmentSource, bool gles, std::string& error,
             const std::string& defines = {});
  /// Location of a uniform (-1 when the program has none of that name).
  GLint Uniform(const char* uniformName) const { return glGetUniformLocation(id_, uniformName); }
  GLuint id() const { return id_; }
  /// Delete the program now (the context is about to go).
  void Release();

 private:
  GLuint id_ = 0;
};

}  // namespace stuntline
