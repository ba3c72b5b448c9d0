/*
 * Holds a region of a texture and derives from it the texture coordinates and the size in canvas
 * units.
 */
#include "engine/ui/Sprite.h"

#include <stdexcept>

namespace Tolvane::Engine::UI {

Sprite::Sprite(std::shared_ptr<Render::Texture> texture, Rect textureRect, Vector4 border,
               float pixelsPerUnit, Vector2 pivot)
    : m_texture(std::move(texture)), m_textureRect(textureRect), m_border(border),
      m_pixelsPerUnit(pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f), m_pivot(pivot) {
    if (!m_texture) {
        throw std::invalid_argument("Sprite: no texture");
    }
}

// The pointer is tested before its size is read, so a null texture gets a default rectangle and
// reaches the other constructor, which throws.
Sprite::Sprite(std::shared_ptr<Render::Texture> texture, Vector4 border, float pixelsPerUnit)
    : Sprite(texture,
             texture ? Rect(0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height()))
                     : Rect{},
             border, pixelsPerUnit) {}

Vector4 Sprite::Uv() const {
    const float w = static_cast<float>(m_texture->Width());
    const float h = static_cast<float>(m_texture->Height());
    return {m_textureRect.x / w, m_textureRect.y / h, m_textureRect.XMax() / w, m_textureRect.YMax() / h};
}

// A region 32 pixels wide at 16 pixels per unit gives 32 * (100 / 16) = 200 canvas units.
Vector2 Sprite::NativeSize() const {
    return m_textureRect.Size() * (100.0f / m_pixelsPerUnit);
}

} // namespace Tolvane::Engine::UI
