/*
 * Turns a UI draw list into OpenGL ES draw calls. The constructor links one shader program and
 * records the vertex layout; Render then uploads the list's vertices and indices in one go and
 * walks its commands in order, changing scissor, shader mode and texture between draws. TextureFor
 * keeps a GPU copy per texture id, stamped with the frame that last used it, and Evict drops
 * copies whose stamp is too old. The destructor deletes GL objects, so the context has to be
 * current there too.
 */
#include "engine/ui/gles/UIRendererGles.h"

#include "engine/render/gles/GlProgram.h"
#include "engine/render/gles/GlStateGuard.h"
#include "engine/render/gles/GlTextureUpload.h"

#include <GLES3/gl3.h>
#include <stdexcept>
#include <string>
#include <unordered_map>

namespace Tolvane::Engine::UI::Gles {

namespace {

// On a screen 800 pixels wide, x 200 becomes 200 / 800 * 2 - 1 = -0.5. vPixel carries the
// untransformed position on for the circle test.
const char* const kVertexShader = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec2 vPixel;
void main() {
    vUv = aUv;
    vColor = aColor;
    vPixel = aPosition;
    // Window pixels, origin at the bottom left, to clip space.
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kFragmentShader = R"(#version 300 es
precision highp float;
uniform sampler2D uTexture;
uniform int uMode;
uniform vec4 uCircle; // centre x, centre y, radius, edge softness (pixels)
in vec2 vUv;
in vec4 vColor;
in vec2 vPixel;
out vec4 fragColor;
void main() {
    vec4 color = texture(uTexture, vUv) * vColor;
    if (uMode == 1) {
        // The circular hole: clear inside the radius, with a soft rim just
        // inside it, so a radius of 0 covers everything.
        float soft = max(uCircle.w, 0.001);
        float d = distance(vPixel, uCircle.xy);
        color.a *= smoothstep(uCircle.z - soft, uCircle.z, d);
    }
    fragColor = color;
}
)";

// A name of 0 means no GL texture has been generated yet; version is that of the last upload, and
// lastUsed is the frame counter at the last lookup.
struct GpuTexture {
    GLuint name = 0;
    std::uint64_t version = 0;
    std::uint64_t lastUsed = 0;
};

} // namespace

struct UIRenderer::Impl {
    GLuint program = 0;
    GLint screenLocation = -1;
    GLint modeLocation = -1;
    GLint circleLocation = -1;
    GLint textureLocation = -1;
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    GLuint white = 0;
    std::unordered_map<std::uint64_t, GpuTexture> textures;
    std::uint64_t frame = 0;

    // A missing or outdated copy is bound and filled on the active texture unit. A current copy
    // comes back without being bound, so the caller has to bind the returned name itself.
    GLuint TextureFor(const Render::Texture* texture) {
        if (texture == nullptr || texture->IsRenderTexture() || !texture->HasPixels()) {
            // Render textures belong to the 3D renderer; until it shares them, they draw as their tint.
            return white;
        }
        GpuTexture& gpu = textures[texture->Id()];
        gpu.lastUsed = frame;
        // The name is checked as well as the version, because a fresh entry starts at version 0
        // and could match a texture whose version is 0.
        if (gpu.name != 0 && gpu.version == texture->Version()) {
            return gpu.name;
        }
        if (gpu.name == 0) {
            glGenTextures(1, &gpu.name);
        }
        glBindTexture(GL_TEXTURE_2D, gpu.name);
        Render::UploadTexturePixels(*texture);
        const GLint filter = texture->Filter() == Render::FilterMode::Point ? GL_NEAREST : GL_LINEAR;
        const GLint wrap = texture->Wrap() == Render::WrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        gpu.version = texture->Version();
        return gpu.name;
    }

    void Evict(std::uint64_t lifetime) {
        for (auto it = textures.begin(); it != textures.end();) {
            // With a lifetime of 300, a texture last drawn in frame 10 survives frame 310 and goes
            // in frame 311.
            if (frame - it->second.lastUsed > lifetime) {
                glDeleteTextures(1, &it->second.name);
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
    }
};

UIRenderer::UIRenderer() : m_impl(std::make_unique<Impl>()) {
    Impl& g = *m_impl;
    // Setting up binds buffers and textures; a renderer made mid-frame leaves the frame's state alone.
    const Render::GlStateGuard guard;
    // Linked before the other GL objects are made: if this throws, the destructor does not run,
    // and no buffers or textures are left behind.
    g.program = Render::LinkProgram(kVertexShader, kFragmentShader, "UI");
    g.screenLocation = glGetUniformLocation(g.program, "uScreen");
    g.modeLocation = glGetUniformLocation(g.program, "uMode");
    g.circleLocation = glGetUniformLocation(g.program, "uCircle");
    g.textureLocation = glGetUniformLocation(g.program, "uTexture");

    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    // The vertex array records the attribute layout, the buffer each attribute reads and the index
    // buffer binding, so it is bound before them and unbound once the layout is complete.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    static_assert(sizeof(UIDrawVertex) == 20, "UI vertices are uploaded as they are");
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UIDrawVertex),
                          reinterpret_cast<const void*>(offsetof(UIDrawVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UIDrawVertex),
                          reinterpret_cast<const void*>(offsetof(UIDrawVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UIDrawVertex),
                          reinterpret_cast<const void*>(offsetof(UIDrawVertex, color)));
    glBindVertexArray(0);

    // Multiplying by this one white texel leaves the vertex colour unchanged. The filter must be
    // set because the default minifying filter expects mipmaps, and a texture without them is
    // incomplete and samples as black.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &g.white);
    glBindTexture(GL_TEXTURE_2D, g.white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

UIRenderer::~UIRenderer() {
    Impl& g = *m_impl;
    for (auto& [id, texture] : g.textures) {
        glDeleteTextures(1, &texture.name);
    }
    glDeleteTextures(1, &g.white);
    glDeleteBuffers(1, &g.vbo);
    glDeleteBuffers(1, &g.ibo);
    glDeleteVertexArrays(1, &g.vao);
    glDeleteProgram(g.program);
}

std::size_t UIRenderer::CachedTextureCount() const {
    return m_impl->textures.size();
}

void UIRenderer::Render(const UIDrawList& list, glm::ivec2 screenSize) {
    Impl& g = *m_impl;
    ++g.frame;
    m_drawCalls = 0;
    // The frame counter has already moved on, so cached textures keep ageing while there is
    // nothing to draw.
    if (list.Commands().empty() || screenSize.x <= 0 || screenSize.y <= 0) {
        g.Evict(m_textureLifetime);
        return;
    }
    // Everything below draws over the 3D frame; the guard hands the context
    // back as the 3D renderer left it.
    const Render::GlStateGuard guard;
    glViewport(0, 0, screenSize.x, screenSize.y);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha uses GL_ONE as its source factor so that an opaque screen stays opaque: 0.5 drawn over
    // 1 gives 0.5 + 1 * 0.5 = 1.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBlendEquation(GL_FUNC_ADD);

    glUseProgram(g.program);
    glUniform2f(g.screenLocation, static_cast<float>(screenSize.x), static_cast<float>(screenSize.y));
    glUniform1i(g.textureLocation, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.Vertices().size() * sizeof(UIDrawVertex)),
                 list.Vertices().data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(list.Indices().size() * sizeof(std::uint32_t)),
                 list.Indices().data(), GL_STREAM_DRAW);

    // The uniform keeps its value from the previous Render, so -1, which matches neither mode,
    // forces the first draw to set it.
    int mode = -1;
    bool clipping = false;
    for (const UIDrawCommand& command : list.Commands()) {
        if (command.indexCount == 0) {
            continue;
        }
        const UIDrawState& state = command.state;
        if (state.clip) {
            if (state.clipRect.Empty()) {
                continue;
            }
            if (!clipping) {
                glEnable(GL_SCISSOR_TEST);
                clipping = true;
            }
            // Clip rectangles are passed on in window pixels from the bottom left, the origin
            // glScissor uses, so nothing is flipped; fractions are cut off.
            glScissor(static_cast<GLint>(state.clipRect.x), static_cast<GLint>(state.clipRect.y),
                      static_cast<GLsizei>(state.clipRect.width),
                      static_cast<GLsizei>(state.clipRect.height));
        } else if (clipping) {
            glDisable(GL_SCISSOR_TEST);
            clipping = false;
        }
        const int wanted = state.shader == UIShader::CircleHole ? 1 : 0;
        if (wanted != mode) {
            glUniform1i(g.modeLocation, wanted);
            mode = wanted;
        }
        if (wanted == 1) {
            glUniform4f(g.circleLocation, state.params.x, state.params.y, state.params.z, state.params.w);
        }
        glBindTexture(GL_TEXTURE_2D, g.TextureFor(state.texture));
        // The offset is in bytes: a firstIndex of 6 starts at byte 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(command.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<std::uintptr_t>(command.firstIndex) *
                                                     sizeof(std::uint32_t)));
        ++m_drawCalls;
    }

    g.Evict(m_textureLifetime);
}

} // namespace Tolvane::Engine::UI::Gles
