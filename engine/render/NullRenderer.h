#pragma once

// A renderer that draws nothing, for logic-only runs and tests. It still
// plans the batches of every camera, so its statistics say how many draw calls
// the real backend would make, and a capture is the last clear colour.

#include "engine/render/Renderer.h"

namespace Tolvane::Engine::Render {

class NullRenderer final : public Renderer {
public:
    void BeginFrame(glm::ivec2 screenSize) override;
    void Render(const Camera& camera, const DrawList& list, const RenderSettings& settings) override;
    void EndFrame() override {}
    Image CaptureScreen() override;
    Image ReadPixels(const RenderTexture& texture) override;
    const RenderStats& FrameStats() const override { return m_stats; }
    glm::ivec2 ScreenSize() const override { return m_screenSize; }
    std::string_view BackendName() const override { return "null"; }

    // The plan of the last camera rendered.
    const BatchPlan& LastPlan() const { return m_plan; }

private:
    glm::ivec2 m_screenSize{0};
    RenderStats m_stats;
    BatchPlan m_plan;
    BatchPlan m_shadowPlan;
    std::vector<std::uint32_t> m_particleOrder;
    glm::vec4 m_screenColor{0.0f, 0.0f, 0.0f, 1.0f};
};

} // namespace Tolvane::Engine::Render
