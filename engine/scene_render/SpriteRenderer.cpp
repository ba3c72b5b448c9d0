/*
 * Builds the quad and the material of a sprite on demand and keeps both, redoing only the part
 * whose public inputs have changed since the last call.
 */
#include "engine/scene_render/SpriteRenderer.h"

namespace Tolvane::Engine {

const Render::Mesh& SpriteRenderer::Quad() {
    // The stored rectangle and size start at -1, unlike the defaults, so the first call builds the
    // quad.
    if (m_quadRect != SpriteRect || m_quadSize != Size) {
        const Vector2 h = Size * 0.5f;
        const float u0 = SpriteRect.x;
        const float v0 = SpriteRect.y;
        // A rectangle of (0.25, 0.5, 0.5, 0.25) gives u from 0.25 to 0.75 and v from 0.5 to 0.75.
        const float u1 = SpriteRect.x + SpriteRect.z;
        const float v1 = SpriteRect.y + SpriteRect.w;
        m_quad.SetPositions({{-h.x, -h.y, 0}, {-h.x, h.y, 0}, {h.x, h.y, 0}, {h.x, -h.y, 0}});
        m_quad.SetNormals(std::vector<Vector3>(4, Vector3(0, 0, -1)));
        m_quad.SetUvs({{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}});
        m_quad.SetIndices({0, 1, 2, 0, 2, 3});
        m_quadRect = SpriteRect;
        m_quadSize = Size;
    }
    return m_quad;
}

const Render::Material& SpriteRenderer::SpriteMaterial() {
    if (!m_material) {
        m_material = std::make_unique<Render::Material>(Render::ShaderKind::Unlit, "Sprite");
        m_material->SetBlend(Render::BlendMode::Transparent);
        m_material->SetCull(Render::CullMode::Off);
    }
    if (m_material->GetTexture(Render::ShaderProperty::MainTex) != Sprite) {
        m_material->SetMainTexture(Sprite);
    }
    return *m_material;
}

} // namespace Tolvane::Engine
