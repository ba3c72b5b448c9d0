#pragma once

// Sprites: texture regions with borders for 9-slicing.

#include "engine/render/Texture.h"
#include "engine/ui/UITypes.h"

#include <memory>
#include <string>

namespace Tolvane::Engine::UI {

// A region of a texture drawn by images: the rectangle in texture pixels
// (origin bottom-left), the border that 9-slicing keeps unscaled (left,
// bottom, right, top, in sprite pixels) and how many sprite pixels make one
// canvas unit (at the canvas's reference of 100 units per unit, a sprite of
// 100 pixels per unit draws one canvas unit per pixel; pixel art is authored
// with fewer, so each art pixel becomes a block of canvas units).
class Sprite {
public:
    Sprite(std::shared_ptr<Render::Texture> texture, Rect textureRect, Vector4 border = {0, 0, 0, 0},
           float pixelsPerUnit = 100.0f, Vector2 pivot = {0.5f, 0.5f});
    // The whole texture.
    explicit Sprite(std::shared_ptr<Render::Texture> texture, Vector4 border = {0, 0, 0, 0},
                    float pixelsPerUnit = 100.0f);

    const std::shared_ptr<Render::Texture>& Texture() const { return m_texture; }
    const Rect& TextureRect() const { return m_textureRect; }
    // Left, bottom, right, top, in sprite pixels.
    const Vector4& Border() const { return m_border; }
    bool HasBorder() const { return m_border.x > 0 || m_border.y > 0 || m_border.z > 0 || m_border.w > 0; }
    float PixelsPerUnit() const { return m_pixelsPerUnit; }
    Vector2 Pivot() const { return m_pivot; }
    // Texture coordinates of the rectangle (u0, v0, u1, v1).
    Vector4 Uv() const;
    // Size in canvas units at the canvas's reference pixels per unit (100).
    Vector2 NativeSize() const;

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

private:
    std::shared_ptr<Render::Texture> m_texture;
    Rect m_textureRect;
    Vector4 m_border;
    float m_pixelsPerUnit;
    Vector2 m_pivot;
    std::string m_name;
};

using SpritePtr = std::shared_ptr<const Sprite>;

} // namespace Tolvane::Engine::UI
