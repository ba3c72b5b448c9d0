#pragma once

// Draws Dear ImGui's draw data with OpenGL ES 3.0 (the debug console). Same
// rules as the UI renderer: GL context current, called after the 3D pass.

#include <memory>

struct ImDrawData;

namespace Tolvane::Engine::UI::Gles {

class ImGuiRenderer {
public:
    // Uploads the current ImGui context's font atlas. Throws
    // std::runtime_error when the shaders do not compile.
    ImGuiRenderer();
    ~ImGuiRenderer();
    ImGuiRenderer(const ImGuiRenderer&) = delete;
    ImGuiRenderer& operator=(const ImGuiRenderer&) = delete;

    void Render(const ImDrawData* drawData);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace Tolvane::Engine::UI::Gles
