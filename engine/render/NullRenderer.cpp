/*
 * Plans the batches of each camera and turns the plans into frame counts, without issuing any
 * drawing. BeginFrame zeroes the counts and each Render adds to them, so they sum over the cameras
 * of a frame. The only picture state is one clear colour, which Render stores and CaptureScreen
 * spreads over the screen size.
 */
#include "engine/render/NullRenderer.h"

#include <algorithm>
#include <cmath>

namespace Tolvane::Engine::Render {

namespace {
std::uint8_t ToByte(float v) {
    // The clamp keeps the result in 0..255 so the cast cannot wrap; 0.5 gives 127.5, which rounds
    // to 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
} // namespace

void NullRenderer::BeginFrame(glm::ivec2 screenSize) {
    m_screenSize = screenSize;
    m_stats = {};
}

void NullRenderer::Render(const Camera& camera, const DrawList& list, const RenderSettings& settings) {
    ++m_stats.cameras;
    PlanBatches(list, camera.cullingMask, CameraPosition(camera), PlanPass::Color, m_plan);
    m_stats.drawCalls += static_cast<std::uint32_t>(m_plan.batches.size() + m_plan.lines.size());
    PlanParticles(list, camera.cullingMask, CameraPosition(camera), m_particleOrder);
    for (const std::uint32_t i : m_particleOrder) {
        ++m_stats.drawCalls;
        ++m_stats.instances;
        // An entry is one draw call and one instance however many quads it holds; 3 quads add 6
        // triangles.
        m_stats.triangles += list.Particles()[i].quads->size() * 2;
    }
    for (const Batch& b : m_plan.batches) {
        m_stats.instances += b.count;
        m_stats.triangles += static_cast<std::uint64_t>(b.mesh->TriangleCount()) * b.count;
    }
    if (settings.shadows.enabled && settings.sun.enabled) {
        // Planned into its own object so that LastPlan still returns the colour plan. Shadow
        // batches raise the draw calls but not the instances or triangles.
        PlanBatches(list, camera.cullingMask, CameraPosition(camera), PlanPass::Shadow, m_shadowPlan);
        ++m_stats.shadowPasses;
        m_stats.drawCalls += static_cast<std::uint32_t>(m_shadowPlan.batches.size());
    }
    // Cameras that draw into a texture leave the screen colour alone; among screen cameras the
    // last one that clears wins.
    if (camera.target == nullptr) {
        if (settings.glow.enabled && camera.allowGlow) {
            ++m_stats.glowPasses;
        }
        if (camera.clear == ClearMode::SolidColor || camera.clear == ClearMode::Skybox) {
            m_screenColor = camera.clearColor;
        }
    }
}

Image NullRenderer::CaptureScreen() {
    Image image{m_screenSize.x, m_screenSize.y, 3, {}};
    image.pixels.resize(static_cast<std::size_t>(std::max(0, m_screenSize.x)) *
                        static_cast<std::size_t>(std::max(0, m_screenSize.y)) * 3);
    for (std::size_t i = 0; i < image.pixels.size(); i += 3) {
        image.pixels[i] = ToByte(m_screenColor.r);
        image.pixels[i + 1] = ToByte(m_screenColor.g);
        image.pixels[i + 2] = ToByte(m_screenColor.b);
    }
    return image;
}

Image NullRenderer::ReadPixels(const RenderTexture& texture) {
    Image image{texture.Width(), texture.Height(), 4, {}};
    image.pixels.assign(
        static_cast<std::size_t>(texture.Width()) * static_cast<std::size_t>(texture.Height()) * 4, 0);
    return image;
}

} // namespace Tolvane::Engine::Render
