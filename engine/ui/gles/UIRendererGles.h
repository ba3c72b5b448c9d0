#pragma once

// Draws the UI's draw list with OpenGL ES 3.0, over whatever the 3D pass left
// on screen. Construct it with the GL context current and keep that context
// current while it is used.
//
//     Engine::UI::Gles::UIRenderer uiRenderer;           // after the GL context exists
//     ...
//     renderer.Render(camera, drawList, settings);       // the 3D pass
//     uiRenderer.Render(ui.DrawList(), screenSize);      // then the UI on top
//     renderer.EndFrame();

#include "engine/ui/UIDrawList.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>

namespace Tolvane::Engine::UI::Gles {

class UIRenderer {
public:
    // Throws std::runtime_error when the shaders do not compile (with the log).
    UIRenderer();
    ~UIRenderer();
    UIRenderer(const UIRenderer&) = delete;
    UIRenderer& operator=(const UIRenderer&) = delete;

    // Draws every command in order, blended over the screen; depth test and
    // face culling are off while it draws and restored afterwards.
    void Render(const UIDrawList& list, glm::ivec2 screenSize);

    // GPU copies of textures are kept while drawn and dropped after this
    // many frames without use.
    void SetTextureLifetime(std::uint64_t frames) { m_textureLifetime = frames; }
    std::size_t CachedTextureCount() const;
    // Draw calls of the last Render.
    std::uint32_t LastDrawCalls() const { return m_drawCalls; }

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    std::uint64_t m_textureLifetime = 300;
    std::uint32_t m_drawCalls = 0;
};

} // namespace Tolvane::Engine::UI::Gles
