#pragma once

// Building GL ES shader programs, shared by every GL backend of the engine
// (the 3D renderer, the UI renderer, the debug console).

#include <GLES3/gl3.h>

namespace Tolvane::Engine::Render {

// Compiles one shader; throws std::runtime_error with the compiler's log,
// naming the program, when it does not compile.
GLuint CompileShader(GLenum type, const char* source, const char* name);
// Compiles both shaders and links them; throws with the log when either step fails.
GLuint LinkProgram(const char* vertexSource, const char* fragmentSource, const char* name);

} // namespace Tolvane::Engine::Render
