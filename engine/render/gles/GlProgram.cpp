/*
 * Compiles GLSL sources and links them into a program, with LinkProgram calling CompileShader once
 * per stage. A failed compile or link deletes the objects made so far and throws
 * std::runtime_error with the given name and the driver's log. On success the caller owns the
 * returned handle. A GL context must be current.
 */
#include "engine/render/gles/GlProgram.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>

namespace Tolvane::Engine::Render {

GLuint CompileShader(GLenum type, const char* source, const char* name) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // A driver may report a log length of 0, so at least one byte is kept.
        std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        glDeleteShader(shader);
        throw std::runtime_error(std::string("shader '") + name + "' does not compile: " + log);
    }
    return shader;
}

GLuint LinkProgram(const char* vertex, const char* fragment, const char* name) {
    const GLuint vs = CompileShader(GL_VERTEX_SHADER, vertex, name);
    GLuint fs = 0;
    // Without this catch, a fragment shader that fails would leak the finished vertex shader.
    try {
        fs = CompileShader(GL_FRAGMENT_SHADER, fragment, name);
    } catch (...) {
        glDeleteShader(vs);
        throw;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here and go away with the program, so neither
    // outcome below has to free them.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
        glGetProgramInfoLog(program, length, nullptr, log.data());
        glDeleteProgram(program);
        throw std::runtime_error(std::string("shader '") + name + "' does not link: " + log);
    }
    return program;
}

} // namespace Tolvane::Engine::Render
