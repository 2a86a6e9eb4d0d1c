/*
 * Compiles two shaders and links them into a program, logging what fails. The id stays 0 unless
 * both steps succeed, which is what valid() tests. Building and destroying a program both need a
 * current OpenGL context.
 */
#include "frontend/gl/GlProgram.h"

#include <vector>

#include "engine/Log.h"

namespace frontend {

namespace {

GLuint compile(GLenum type, const char* source) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // At least one zero byte, so the text can be read as a string even when the log is empty.
        std::vector<char> text(static_cast<size_t>(length > 0 ? length : 1), '\0');
        glGetShaderInfoLog(shader, length, nullptr, text.data());
        engine::Log::write(std::string("Renderer - shader does not compile: ") + text.data());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::GlProgram(const char* vertexSource, const char* fragmentSource) {
    // Both are compiled before either is checked, so one run logs the errors of both.
    const GLuint vs = compile(GL_VERTEX_SHADER, vertexSource);
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource);
    if (vs != 0 && fs != 0) {
        program_ = glCreateProgram();
        glAttachShader(program_, vs);
        glAttachShader(program_, fs);
        glLinkProgram(program_);
        GLint ok = GL_FALSE;
        glGetProgramiv(program_, GL_LINK_STATUS, &ok);
        if (ok != GL_TRUE) {
            char text[1024] = {};
            glGetProgramInfoLog(program_, sizeof(text), nullptr, text);
            engine::Log::write(std::string("Renderer - program does not link: ") + text);
            glDeleteProgram(program_);
            program_ = 0;
        }
    }
    // A linked program no longer needs its shaders. OpenGL keeps an attached one until the program
    // itself goes.
    if (vs != 0) glDeleteShader(vs);
    if (fs != 0) glDeleteShader(fs);
}

GlProgram::~GlProgram() {
    if (program_ != 0) glDeleteProgram(program_);
}

}  // namespace frontend
