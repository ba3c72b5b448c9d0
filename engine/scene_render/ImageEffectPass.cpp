/*
 * Renders a camera into a texture of the screen's size, then draws that texture over the screen on
 * a quad with the effect's material. The quad is built once, and the texture is kept between calls
 * until the screen size changes.
 */
#include "engine/scene_render/ImageEffectPass.h"

namespace Tolvane::Engine {

ImageEffectPass::ImageEffectPass() {
    // Corners in clip space: with identity view and projection the quad covers the target.
    m_quad.SetPositions({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}});
    m_quad.SetNormals(std::vector<glm::vec3>(4, {0, 0, -1}));
    m_quad.SetUvs({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    m_quad.SetIndices({0, 1, 2, 0, 2, 3});
}

void ImageEffectPass::Render(Render::Renderer& renderer, const Render::Camera& camera,
                             const Render::DrawList& list, const Render::RenderSettings& settings,
                             const Render::Material* material, glm::ivec2 screenSize) {
    // Without an effect, or with an empty screen, no texture is needed; m_picture stays as the
    // last effect pass left it.
    if (material == nullptr || screenSize.x <= 0 || screenSize.y <= 0) {
        renderer.Render(camera, list, settings);
        return;
    }
    if (!m_picture || m_picture->Width() != screenSize.x || m_picture->Height() != screenSize.y) {
        m_picture = std::make_shared<Render::RenderTexture>(screenSize.x, screenSize.y);
    }
    Render::Camera offscreen = camera;
    offscreen.target = m_picture.get();
    offscreen.standsForScreen = true;
    offscreen.clearColor.a = 1.0f;
    renderer.Render(offscreen, list, settings);

    // The effect's own settings with the picture as its main texture; drawn
    // unculled and opaque over the whole screen.
    m_effect = *material;
    // The overrides go on m_effect, since the caller's material is const.
    m_effect.SetMainTexture(m_picture);
    m_effect.SetCull(Render::CullMode::Off);
    // The list is kept between calls, so without this the earlier quads would be drawn again.
    m_quadList.Clear();
    Render::DrawItem& item = m_quadList.Add(m_quad, m_effect, glm::mat4(1.0f), 0);
    item.castShadows = false;
    item.receiveShadows = false;
    Render::Camera screen;
    screen.viewport = camera.viewport;
    screen.clear = Render::ClearMode::DepthOnly;
    screen.cullingMask = Render::kAllLayers;
    screen.allowGlow = false;
    Render::RenderSettings plain;
    // The first pass already used the caller's settings; fog or glow here would be applied a
    // second time.
    plain.shadows.enabled = false;
    plain.glow.enabled = false;
    plain.fog.enabled = false;
    renderer.Render(screen, m_quadList, plain);
}

} // namespace Tolvane::Engine
