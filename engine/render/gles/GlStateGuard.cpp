/*
 * Takes a snapshot of the GL context into a plain value and writes such a snapshot back, with a
 * query on one side and a setter on the other for each saved piece. Both functions act on
 * whichever context is current, so capture and apply must run with the same one, since the saved
 * object names belong to it. A field added to the state has to be handled in both functions, or it
 * is read and not restored.
 */
#include "engine/render/gles/GlStateGuard.h"

namespace Tolvane::Engine::Render {

namespace {

GLint Integer(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

// Written both ways, because a capability that was off at capture may have been switched on since.
void Toggle(GLenum capability, GLboolean enabled) {
    if (enabled == GL_TRUE) {
        glEnable(capability);
    } else {
        glDisable(capability);
    }
}

} // namespace

GlState CaptureGlState() {
    GlState s;
    s.program = Integer(GL_CURRENT_PROGRAM);
    s.vertexArray = Integer(GL_VERTEX_ARRAY_BINDING);
    s.arrayBuffer = Integer(GL_ARRAY_BUFFER_BINDING);
    s.elementArrayBuffer = Integer(GL_ELEMENT_ARRAY_BUFFER_BINDING);
    s.activeTexture = Integer(GL_ACTIVE_TEXTURE);
    s.texture2dActiveUnit = Integer(GL_TEXTURE_BINDING_2D);
    // A texture binding query answers for the active unit only. With GL_TEXTURE3 active, unit 0 is
    // made active for the query and unit 3 again afterwards, so capturing changes nothing.
    if (s.activeTexture != GL_TEXTURE0) {
        glActiveTexture(GL_TEXTURE0);
        s.texture2dUnit0 = Integer(GL_TEXTURE_BINDING_2D);
        glActiveTexture(static_cast<GLenum>(s.activeTexture));
    } else {
        s.texture2dUnit0 = s.texture2dActiveUnit;
    }
    s.blend = glIsEnabled(GL_BLEND);
    s.blendSrcRgb = Integer(GL_BLEND_SRC_RGB);
    s.blendDstRgb = Integer(GL_BLEND_DST_RGB);
    s.blendSrcAlpha = Integer(GL_BLEND_SRC_ALPHA);
    s.blendDstAlpha = Integer(GL_BLEND_DST_ALPHA);
    s.blendEquationRgb = Integer(GL_BLEND_EQUATION_RGB);
    s.blendEquationAlpha = Integer(GL_BLEND_EQUATION_ALPHA);
    glGetIntegerv(GL_VIEWPORT, s.viewport.data());
    s.scissorTest = glIsEnabled(GL_SCISSOR_TEST);
    glGetIntegerv(GL_SCISSOR_BOX, s.scissorBox.data());
    s.depthTest = glIsEnabled(GL_DEPTH_TEST);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &s.depthMask);
    s.cullFace = glIsEnabled(GL_CULL_FACE);
    s.unpackAlignment = Integer(GL_UNPACK_ALIGNMENT);
    return s;
}

void ApplyGlState(const GlState& s) {
    glUseProgram(static_cast<GLuint>(s.program));
    // The element buffer binding belongs to the vertex array: bind that first.
    glBindVertexArray(static_cast<GLuint>(s.vertexArray));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLuint>(s.elementArrayBuffer));
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(s.arrayBuffer));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(s.texture2dUnit0));
    // The saved unit comes last so that it is left active; when it is unit 0, the second bind
    // repeats the first.
    glActiveTexture(static_cast<GLenum>(s.activeTexture));
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(s.texture2dActiveUnit));
    Toggle(GL_BLEND, s.blend);
    glBlendFuncSeparate(static_cast<GLenum>(s.blendSrcRgb), static_cast<GLenum>(s.blendDstRgb),
                        static_cast<GLenum>(s.blendSrcAlpha), static_cast<GLenum>(s.blendDstAlpha));
    glBlendEquationSeparate(static_cast<GLenum>(s.blendEquationRgb),
                            static_cast<GLenum>(s.blendEquationAlpha));
    glViewport(s.viewport[0], s.viewport[1], s.viewport[2], s.viewport[3]);
    Toggle(GL_SCISSOR_TEST, s.scissorTest);
    glScissor(s.scissorBox[0], s.scissorBox[1], s.scissorBox[2], s.scissorBox[3]);
    Toggle(GL_DEPTH_TEST, s.depthTest);
    glDepthMask(s.depthMask);
    Toggle(GL_CULL_FACE, s.cullFace);
    glPixelStorei(GL_UNPACK_ALIGNMENT, s.unpackAlignment);
}

} // namespace Tolvane::Engine::Render
