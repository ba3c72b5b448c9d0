/*
 * Draws Dear ImGui's draw data with OpenGL ES 3, using one program, one vertex array and a pair of
 * buffers refilled for each draw list. The constructor creates these, uploads the font atlas and
 * hands its texture name to ImGui, which passes it back in draw commands. Render sets the state
 * shared by the whole pass, then a scissor, texture and attribute offsets per command.
 * Constructor, Render and destructor need the GL context current, and the constructor also needs a
 * current ImGui context.
 */
#include "engine/ui/gles/ImGuiRendererGles.h"

#include "engine/render/gles/GlProgram.h"
#include "engine/render/gles/GlStateGuard.h"

#include <GLES3/gl3.h>
#include <cstdint>
#include <imgui.h>
#include <stdexcept>
#include <string>

namespace Tolvane::Engine::UI::Gles {

namespace {

// For a 1280 by 720 display at the origin, position (640, 180) becomes p = (0.5, 0.25) and clip
// position (0, 0.5). The #version line has to come first in the source, so no line break may
// follow the opening parenthesis.
const char* const kConsoleVertexShader = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec4 uDisplay; // x, y, width, height of the display in ImGui's coordinates
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    // ImGui counts y downwards from the top.
    vec2 p = (aPosition - uDisplay.xy) / uDisplay.zw;
    gl_Position = vec4(p.x * 2.0 - 1.0, 1.0 - p.y * 2.0, 0.0, 1.0);
}
)";

// The vertex colour tints the texel. The output alpha is not premultiplied, which the blend
// factors in Render rely on.
const char* const kConsoleFragmentShader = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";

} // namespace

// The glDelete calls ignore a name of 0, and the glUniform calls ignore a location of -1.
struct ImGuiRenderer::Impl {
    GLuint program = 0;
    GLint display = -1;
    GLint texture = -1;
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    GLuint font = 0;
};

ImGuiRenderer::ImGuiRenderer() : m_impl(std::make_unique<Impl>()) {
    Impl& g = *m_impl;
    // Setting up binds buffers and textures; a renderer made mid-frame leaves the frame's state alone.
    const Render::GlStateGuard guard;
    g.program = Render::LinkProgram(kConsoleVertexShader, kConsoleFragmentShader, "console");
    g.display = glGetUniformLocation(g.program, "uDisplay");
    g.texture = glGetUniformLocation(g.program, "uTexture");

    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    // The vertex array records the index buffer binding and the attribute pointers, so it has to
    // be bound before they are set.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          reinterpret_cast<const void*>(offsetof(ImDrawVert, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          reinterpret_cast<const void*>(offsetof(ImDrawVert, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                          reinterpret_cast<const void*>(offsetof(ImDrawVert, col)));
    glBindVertexArray(0);

    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    glGenTextures(1, &g.font);
    glBindTexture(GL_TEXTURE_2D, g.font);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // The default minifying filter reads mipmaps; with level 0 alone the texture would be
    // incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The texture name travels through ImTextureID as an integer; Render casts it back before
    // binding.
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(g.font)));
    io.BackendRendererName = "tolvane_gles3";
    // Lets ImGui give commands their own VtxOffset, so 16-bit indices can serve lists of more than
    // 65536 vertices. Render has to apply that offset.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
}

ImGuiRenderer::~ImGuiRenderer() {
    Impl& g = *m_impl;
    glDeleteTextures(1, &g.font);
    glDeleteBuffers(1, &g.vbo);
    glDeleteBuffers(1, &g.ibo);
    glDeleteVertexArrays(1, &g.vao);
    glDeleteProgram(g.program);
}

void ImGuiRenderer::Render(const ImDrawData* data) {
    if (data == nullptr || data->CmdListsCount == 0) {
        return;
    }
    Impl& g = *m_impl;
    // 1280 display units at scale 2 are 2560 pixels. A display size of zero leaves nothing to draw
    // on.
    const int fbWidth = static_cast<int>(data->DisplaySize.x * data->FramebufferScale.x);
    const int fbHeight = static_cast<int>(data->DisplaySize.y * data->FramebufferScale.y);
    if (fbWidth <= 0 || fbHeight <= 0) {
        return;
    }
    // The console draws over the game's frame; the guard hands the context back as it was.
    const Render::GlStateGuard guard;
    glViewport(0, 0, fbWidth, fbHeight);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Alpha uses GL_ONE so that coverage adds up: 0.5 over an opaque 1 gives 0.5 + 0.5 = 1, where
    // GL_SRC_ALPHA would leave 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);
    glUseProgram(g.program);
    glUniform4f(g.display, data->DisplayPos.x, data->DisplayPos.y, data->DisplaySize.x, data->DisplaySize.y);
    glUniform1i(g.texture, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(g.vao);
    // The array buffer binding is not part of the vertex array, and both glBufferData and
    // glVertexAttribPointer below act on the buffer bound here.
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);

    const ImVec2 clipOffset = data->DisplayPos;
    const ImVec2 clipScale = data->FramebufferScale;
    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* list = data->CmdLists[n];
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->VtxBuffer.Size * sizeof(ImDrawVert)),
                     list->VtxBuffer.Data, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(list->IdxBuffer.Size * sizeof(ImDrawIdx)), list->IdxBuffer.Data,
                     GL_STREAM_DRAW);
        for (int c = 0; c < list->CmdBuffer.Size; ++c) {
            const ImDrawCmd& cmd = list->CmdBuffer[c];
            if (cmd.UserCallback != nullptr) {
                continue; // the console uses none
            }
            // ClipRect holds two corners in display units. With DisplayPos at the origin, (10, 20,
            // 110, 70) at scale 2 gives 20, 40, 220, 140; in a frame 1440 pixels high the scissor
            // starts at (20, 1300) and is 200 by 100.
            const float x1 = (cmd.ClipRect.x - clipOffset.x) * clipScale.x;
            const float y1 = (cmd.ClipRect.y - clipOffset.y) * clipScale.y;
            const float x2 = (cmd.ClipRect.z - clipOffset.x) * clipScale.x;
            const float y2 = (cmd.ClipRect.w - clipOffset.y) * clipScale.y;
            // glScissor raises an error for a negative width or height, and an empty box would
            // show nothing.
            if (x2 <= x1 || y2 <= y1) {
                continue;
            }
            // GL scissors count y from the bottom.
            glScissor(static_cast<GLint>(x1), static_cast<GLint>(static_cast<float>(fbHeight) - y2),
                      static_cast<GLsizei>(x2 - x1), static_cast<GLsizei>(y2 - y1));
            glBindTexture(GL_TEXTURE_2D,
                          static_cast<GLuint>(reinterpret_cast<std::intptr_t>(cmd.GetTexID())));
            // GLES 3.0 has no base-vertex draws: rebind the attributes at the command's vertex offset.
            const std::size_t base = cmd.VtxOffset * sizeof(ImDrawVert);
            glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                                  reinterpret_cast<const void*>(base + offsetof(ImDrawVert, pos)));
            glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                                  reinterpret_cast<const void*>(base + offsetof(ImDrawVert, uv)));
            glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                                  reinterpret_cast<const void*>(base + offsetof(ImDrawVert, col)));
            // IdxOffset counts indices and is turned into bytes: 300 with 16-bit indices gives
            // 600.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount),
                           sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(cmd.IdxOffset * sizeof(ImDrawIdx)));
        }
    }
}

} // namespace Tolvane::Engine::UI::Gles
