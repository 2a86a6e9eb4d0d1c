#pragma once
// A linked OpenGL shader program from vertex and fragment source; compile and link errors are
// written to the engine log and leave the program invalid (0).

#include <epoxy/gl.h>

#include <string>

namespace frontend {

class GlProgram {
  public:
    GlProgram() = default;
    GlProgram(const char* vertexSource, const char* fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    bool valid() const { return program_ != 0; }
    void use() const { glUseProgram(program_); }
    GLint uniform(const char* name) const { return glGetUniformLocation(program_, name); }
    GLuint id() const { return program_; }

  private:
    GLuint program_ = 0;
};

}  // namespace frontend
