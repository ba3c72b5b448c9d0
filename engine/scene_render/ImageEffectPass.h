#pragma once

// A full-screen image effect after a camera has rendered: the camera draws
// into an off-screen picture of the target's size, which is then drawn over
// the whole target through the effect's material (the picture is its
// "_MainTex"). Without a material the camera renders straight to its target.

#include "engine/render/Renderer.h"

#include <memory>

namespace Tolvane::Engine {

class ImageEffectPass {
public:
    ImageEffectPass();

    // Renders `camera` (to the screen: its target must be null) of `list`,
    // through `material` when one is given. Between BeginFrame and EndFrame.
    void Render(Render::Renderer& renderer, const Render::Camera& camera, const Render::DrawList& list,
                const Render::RenderSettings& settings, const Render::Material* material,
                glm::ivec2 screenSize);

    // The off-screen picture of the last pass through a material.
    const Render::RenderTexture* Picture() const { return m_picture.get(); }

private:
    std::shared_ptr<Render::RenderTexture> m_picture;
    Render::Mesh m_quad{"FullScreenQuad"};
    Render::Material m_effect;
    Render::DrawList m_quadList;
};

} // namespace Tolvane::Engine
