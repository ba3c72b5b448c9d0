#pragma once

// A flat textured quad in the world: a sprite (a texture and the part of it
// to show), a colour and a size, drawn unlit and alpha blended, facing the
// object's -Z (towards a camera in front of it).

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <memory>

namespace Tolvane::Engine {

class SpriteRenderer : public Component {
public:
    std::shared_ptr<const Render::Texture> Sprite;
    // uv rectangle of the sprite within the texture: x, y of the lower-left
    // corner, width, height.
    Vector4 SpriteRect{0.0f, 0.0f, 1.0f, 1.0f};
    Vector4 Color{1.0f};
    Vector2 Size{1.0f, 1.0f};
    int SortingOrder = 0;

    // The quad and material drawn for the current sprite (rebuilt when the
    // sprite or its rectangle changed).
    const Render::Mesh& Quad();
    const Render::Material& SpriteMaterial();

private:
    Render::Mesh m_quad{"Sprite"};
    Vector4 m_quadRect{-1.0f};
    Vector2 m_quadSize{-1.0f};
    std::unique_ptr<Render::Material> m_material;
};

} // namespace Tolvane::Engine
