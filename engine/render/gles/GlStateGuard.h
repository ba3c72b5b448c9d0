#pragma once

// A scope guard that saves the GL state an overlay renderer changes and restores it.
//
// The UI renderer and the debug console's renderer draw on top of whatever the
// 3D renderer (or an embedding host) left bound; each takes a guard for the
// length of its draw so that the next pass finds the context as it was.

#include <GLES3/gl3.h>
#include <array>

namespace Tolvane::Engine::Render {

// The pieces of context state the overlay renderers touch.
struct GlState {
    GLint program = 0;
    GLint vertexArray = 0;
    GLint arrayBuffer = 0;
    GLint elementArrayBuffer = 0; // of the saved vertex array
    GLint activeTexture = GL_TEXTURE0;
    GLint texture2dUnit0 = 0;      // the overlays draw with unit 0
    GLint texture2dActiveUnit = 0; // and the caller's active unit, when another
    GLboolean blend = GL_FALSE;
    GLint blendSrcRgb = GL_ONE;
    GLint blendDstRgb = GL_ZERO;
    GLint blendSrcAlpha = GL_ONE;
    GLint blendDstAlpha = GL_ZERO;
    GLint blendEquationRgb = GL_FUNC_ADD;
    GLint blendEquationAlpha = GL_FUNC_ADD;
    std::array<GLint, 4> viewport{};
    GLboolean scissorTest = GL_FALSE;
    std::array<GLint, 4> scissorBox{};
    GLboolean depthTest = GL_FALSE;
    GLboolean depthMask = GL_TRUE;
    GLboolean cullFace = GL_FALSE;
    GLint unpackAlignment = 4;

    bool operator==(const GlState&) const = default;
};

// Reads the state from the current context.
GlState CaptureGlState();
// Makes the current context's state the given one.
void ApplyGlState(const GlState& state);

class GlStateGuard {
public:
    GlStateGuard() : m_saved(CaptureGlState()) {}
    ~GlStateGuard() { ApplyGlState(m_saved); }
    GlStateGuard(const GlStateGuard&) = delete;
    GlStateGuard& operator=(const GlStateGuard&) = delete;

    const GlState& Saved() const { return m_saved; }

private:
    GlState m_saved;
};

} // namespace Tolvane::Engine::Render
