/*
 * Turns images and raw textures into coloured triangles. Populate takes the graphic's rectangle in
 * local space, fits the sprite into it and appends quads or a fan to a MeshBuffer, which holds one
 * vertex list and one index list cut into runs by texture, in drawing order. A mesh modifier such
 * as the shadow rewrites the filled buffer, so it has to run after Populate. The vertices carry
 * the graphic's colour but not its tint.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace Tolvane::Engine::UI {

// ---- UIMaterial

UIMaterial::UIMaterial(UIShader shader, std::string name) : m_shader(shader), m_name(std::move(name)) {}

// Floats live in the x of a Vector4. A property that was never set reads as 0; HasProperty tells
// the two cases apart.
float UIMaterial::GetFloat(const std::string& name) const {
    auto it = m_properties.find(name);
    return it == m_properties.end() ? 0.0f : it->second.x;
}

Vector4 UIMaterial::GetVector(const std::string& name) const {
    auto it = m_properties.find(name);
    return it == m_properties.end() ? Vector4(0.0f) : it->second;
}

std::shared_ptr<UIMaterial> UIMaterial::CircleHole(float radius) {
    auto material = std::make_shared<UIMaterial>(UIShader::CircleHole, "CircleHole");
    material->SetFloat(kCircleRadius, radius);
    material->SetVector(kCircleOffset, Vector4(0.0f));
    material->SetFloat(kCircleSoftness, 1.5f);
    return material;
}

// ---- MeshBuffer

void MeshBuffer::Clear() {
    m_vertices.clear();
    m_indices.clear();
    m_parts.clear();
    pixelSnap = false;
    snapOrigin = Vector2(0.0f);
}

// Extends the last run while the texture stays the same. Earlier runs are not searched, because
// merging into them would change the drawing order: textures A, B, A give three parts. A new part
// starts at the current end of the index list, so callers must ask for it before appending
// indices, and then add what they appended to indexCount.
MeshBuffer::Part& MeshBuffer::PartFor(const Render::Texture* texture) {
    if (m_parts.empty() || m_parts.back().texture != texture) {
        m_parts.push_back({texture, static_cast<std::uint32_t>(m_indices.size()), 0});
    }
    return m_parts.back();
}

void MeshBuffer::AddQuad(const Render::Texture* texture, Vector2 min, Vector2 max, Vector4 uv,
                         const Color& color) {
    const UIVertex corners[4] = {
        {{min.x, min.y}, {uv.x, uv.y}, color},
        {{min.x, max.y}, {uv.x, uv.w}, color},
        {{max.x, max.y}, {uv.z, uv.w}, color},
        {{max.x, min.y}, {uv.z, uv.y}, color},
    };
    AddQuad(texture, corners);
}

void MeshBuffer::AddQuad(const Render::Texture* texture, const UIVertex corners[4]) {
    Part& part = PartFor(texture);
    // Indices count from the start of the whole vertex list, so the base is taken before the
    // vertices go in. With 8 vertices already there, the quad becomes 8, 9, 10 and 8, 10, 11.
    const auto base = static_cast<std::uint32_t>(m_vertices.size());
    m_vertices.insert(m_vertices.end(), corners, corners + 4);
    const std::uint32_t quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
    m_indices.insert(m_indices.end(), quad, quad + 6);
    part.indexCount += 6;
}

// The indices count from 0 within `vertices` and are shifted here. Neither list may be the
// buffer's own, since a vector cannot insert a range of itself.
void MeshBuffer::AddTriangles(const Render::Texture* texture, const std::vector<UIVertex>& vertices,
                              const std::vector<std::uint32_t>& indices) {
    Part& part = PartFor(texture);
    const auto base = static_cast<std::uint32_t>(m_vertices.size());
    m_vertices.insert(m_vertices.end(), vertices.begin(), vertices.end());
    for (std::uint32_t i : indices) {
        m_indices.push_back(base + i);
    }
    part.indexCount += static_cast<std::uint32_t>(indices.size());
}

// ---- Graphic

void Graphic::Awake() {
    if (GetObject().GetComponent<RectTransform>() == nullptr) {
        GetObject().AddComponent<RectTransform>();
    }
}

// Caches the transform in a mutable field, so the lookup happens once even through a const
// graphic. It adds a missing RectTransform, as Awake does, so it does not depend on Awake having
// run.
RectTransform& Graphic::Rect() const {
    if (!m_rect) {
        RectTransform* rect = GetObject().GetComponent<RectTransform>();
        if (rect == nullptr) {
            rect = &GetObject().AddComponent<RectTransform>();
        }
        m_rect = rect;
    }
    return *m_rect;
}

UIMaterial& Graphic::MaterialInstance() {
    if (!m_material) {
        m_material = std::make_shared<UIMaterial>();
    } else if (!m_ownsMaterial) {
        m_material = m_material->Clone();
    }
    m_ownsMaterial = true;
    return *m_material;
}

// ---- Image

void Image::SetFillAmount(float amount) {
    m_fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

float Image::PreferredWidth(const PopulateContext&) {
    return m_sprite ? m_sprite->NativeSize().x : 0.0f;
}
float Image::PreferredHeight(const PopulateContext&) {
    return m_sprite ? m_sprite->NativeSize().y : 0.0f;
}

void Image::SetNativeSize() {
    if (m_sprite) {
        Rect().SetSizeDelta(m_sprite->NativeSize());
    }
}

void Image::Populate(MeshBuffer& mesh, const PopulateContext&) {
    UI::Rect r = Rect().GetRect();
    // Shrinks the rectangle to the sprite's aspect and splits the spare room by the pivot, which
    // keeps the pivot at the local origin. In a 200 × 100 rectangle a square sprite gets a width
    // of 100, and with pivot x 0.5 its left edge moves in by 50. Sliced images skip this and fill
    // the whole rectangle.
    if (m_preserveAspect && m_sprite && m_type != Type::Sliced) {
        const Vector2 native = m_sprite->NativeSize();
        if (native.x > 0 && native.y > 0 && r.width > 0 && r.height > 0) {
            const float spriteAspect = native.x / native.y;
            const float rectAspect = r.width / r.height;
            const Vector2 pivot = Rect().Pivot();
            if (spriteAspect > rectAspect) {
                const float h = r.width / spriteAspect;
                r.y += (r.height - h) * pivot.y;
                r.height = h;
            } else {
                const float w = r.height * spriteAspect;
                r.x += (r.width - w) * pivot.x;
                r.width = w;
            }
        }
    }
    switch (m_type) {
    case Type::Sliced:
        if (m_sprite && m_sprite->HasBorder()) {
            PopulateSliced(mesh, r);
        } else {
            PopulateSimple(mesh, r);
        }
        break;
    case Type::Filled:
        PopulateFilled(mesh, r);
        break;
    case Type::Simple:
        PopulateSimple(mesh, r);
        break;
    }
}

void Image::PopulateSimple(MeshBuffer& mesh, const UI::Rect& r) {
    const Render::Texture* texture = m_sprite ? m_sprite->Texture().get() : nullptr;
    const Vector4 uv = m_sprite ? m_sprite->Uv() : Vector4(0, 0, 1, 1);
    mesh.AddQuad(texture, r.Min(), r.Max(), uv, GetColor());
}

void Image::PopulateSliced(MeshBuffer& mesh, const UI::Rect& r) {
    const Sprite& sprite = *m_sprite;
    const Render::Texture* texture = sprite.Texture().get();
    const Vector4 uv = sprite.Uv();
    const Vector4 borderPx = sprite.Border(); // left, bottom, right, top
    // Canvas units per sprite pixel: at 100 pixels per unit and a multiplier of 2, a border of 10
    // pixels becomes 20 units.
    const float unitsPerPixel = (100.0f / sprite.PixelsPerUnit()) * m_ppuMultiplier;
    Vector4 border = borderPx * unitsPerPixel;
    // A rectangle smaller than its corners shrinks them in proportion.
    const float bx = border.x + border.z;
    const float by = border.y + border.w;
    // Borders of 30 and 10 in a width of 20 give k = 0.5 and become 15 and 5, so the inner edges
    // meet instead of crossing. The texture coordinates below keep the full border, so corners are
    // squeezed, not cropped.
    if (bx > r.width && bx > 0.0f) {
        const float k = r.width / bx;
        border.x *= k;
        border.z *= k;
    }
    if (by > r.height && by > 0.0f) {
        const float k = r.height / by;
        border.y *= k;
        border.w *= k;
    }
    const float tw = static_cast<float>(texture->Width());
    const float th = static_cast<float>(texture->Height());
    const float xs[4] = {r.x, r.x + border.x, r.XMax() - border.z, r.XMax()};
    const float ys[4] = {r.y, r.y + border.y, r.YMax() - border.w, r.YMax()};
    // Border pixels are divided by the size of the whole texture, because uv is in its
    // coordinates: from uv.x = 0.25, a border of 8 pixels in a texture 256 wide ends at 0.28125.
    const float us[4] = {uv.x, uv.x + borderPx.x / tw, uv.z - borderPx.z / tw, uv.z};
    const float vs[4] = {uv.y, uv.y + borderPx.y / th, uv.w - borderPx.w / th, uv.w};
    for (int iy = 0; iy < 3; ++iy) {
        for (int ix = 0; ix < 3; ++ix) {
            if (xs[ix + 1] - xs[ix] <= 0.0f || ys[iy + 1] - ys[iy] <= 0.0f) {
                continue;
            }
            mesh.AddQuad(texture, {xs[ix], ys[iy]}, {xs[ix + 1], ys[iy + 1]},
                         {us[ix], vs[iy], us[ix + 1], vs[iy + 1]}, GetColor());
        }
    }
}

void Image::PopulateFilled(MeshBuffer& mesh, const UI::Rect& r) {
    if (m_fillAmount <= 0.0f) {
        return;
    }
    const Render::Texture* texture = m_sprite ? m_sprite->Texture().get() : nullptr;
    const Vector4 uv = m_sprite ? m_sprite->Uv() : Vector4(0, 0, 1, 1);
    const float f = m_fillAmount;
    if (m_fillMethod == FillMethod::Horizontal || m_fillMethod == FillMethod::Vertical) {
        Vector2 min = r.Min();
        Vector2 max = r.Max();
        Vector4 q = uv;
        // The texture coordinates are cut by the same fraction as the rectangle, so the sprite is
        // cropped and not squeezed: 0.25 from the left of a width of 200 shows 50 units with the
        // sprite's first quarter. An origin other than 0 counts as the far side.
        if (m_fillMethod == FillMethod::Horizontal) {
            if (m_fillOrigin == 0) {
                max.x = r.x + r.width * f;
                q.z = uv.x + (uv.z - uv.x) * f;
            } else {
                min.x = r.XMax() - r.width * f;
                q.x = uv.z - (uv.z - uv.x) * f;
            }
        } else {
            if (m_fillOrigin == 0) {
                max.y = r.y + r.height * f;
                q.w = uv.y + (uv.w - uv.y) * f;
            } else {
                min.y = r.YMax() - r.height * f;
                q.y = uv.w - (uv.w - uv.y) * f;
            }
        }
        mesh.AddQuad(texture, min, max, q, GetColor());
        return;
    }
    // Radial: a fan from the centre, starting at the top.
    const Vector2 centre = r.Center();
    // A full turn takes 48 segments and a smaller fill its share, at least one: 0.25 gives 12.
    const int segments = std::max(1, static_cast<int>(std::ceil(f * 48.0f)));
    const float total = f * 6.28318530718f;
    std::vector<UIVertex> vertices;
    std::vector<std::uint32_t> indices;
    auto vertexAt = [&](Vector2 p) {
        const float tx = r.width > 0 ? (p.x - r.x) / r.width : 0.5f;
        const float ty = r.height > 0 ? (p.y - r.y) / r.height : 0.5f;
        return UIVertex{p, {uv.x + (uv.z - uv.x) * tx, uv.y + (uv.w - uv.y) * ty}, GetColor()};
    };
    vertices.push_back(vertexAt(centre));
    // The ray from the centre through angle a, clipped to the rectangle.
    auto edgePoint = [&](float a) {
        // Sine goes to x and cosine to y, so angle 0 points up and growing angles turn clockwise.
        // The ray ends at the side it reaches first; a direction almost parallel to two sides gets
        // a huge distance to them, so the other pair decides.
        const Vector2 dir(std::sin(a), std::cos(a));
        const float hx = r.width * 0.5f;
        const float hy = r.height * 0.5f;
        const float tx = std::abs(dir.x) > 1e-6f ? hx / std::abs(dir.x) : 1e30f;
        const float ty = std::abs(dir.y) > 1e-6f ? hy / std::abs(dir.y) : 1e30f;
        return centre + dir * std::min(tx, ty);
    };
    const float sign = m_fillClockwise ? 1.0f : -1.0f;
    for (int i = 0; i <= segments; ++i) {
        const float a = sign * total * static_cast<float>(i) / static_cast<float>(segments);
        vertices.push_back(vertexAt(edgePoint(a)));
        // Vertex 0 is the centre, so edge point i has index i + 1 and the triangle joins it to the
        // previous edge point. The first point has none before it.
        if (i > 0) {
            indices.push_back(0);
            indices.push_back(static_cast<std::uint32_t>(i));
            indices.push_back(static_cast<std::uint32_t>(i + 1));
        }
    }
    mesh.AddTriangles(texture, vertices, indices);
}

// ---- RawImage

void RawImage::Populate(MeshBuffer& mesh, const PopulateContext&) {
    const UI::Rect r = Rect().GetRect();
    mesh.AddQuad(m_texture.get(), r.Min(), r.Max(),
                 {m_uvRect.x, m_uvRect.y, m_uvRect.XMax(), m_uvRect.YMax()}, GetColor());
}

// ---- Shadow

void Shadow::ModifyMesh(MeshBuffer& mesh) {
    if (mesh.Empty()) {
        return;
    }
    // The shadow goes first so the graphic draws over it.
    const std::vector<UIVertex> original = mesh.Vertices();
    const std::vector<std::uint32_t> indices = mesh.Indices();
    const std::vector<MeshBuffer::Part> parts = mesh.Parts();
    const bool snap = mesh.pixelSnap;
    const Vector2 origin = mesh.snapOrigin;
    mesh.Clear();
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& part : parts) {
            std::vector<UIVertex> vertices;
            std::vector<std::uint32_t> local;
            // AddTriangles wants indices local to the vertices it is given, so each vertex is
            // copied at its first use and numbered from 0. Shared corners stay shared: a quad's 6
            // indices copy 4 vertices.
            std::map<std::uint32_t, std::uint32_t> remap;
            for (std::uint32_t k = 0; k < part.indexCount; ++k) {
                const std::uint32_t index = indices[part.firstIndex + k];
                auto [it, inserted] = remap.emplace(index, static_cast<std::uint32_t>(vertices.size()));
                if (inserted) {
                    UIVertex v = original[index];
                    if (pass == 0) {
                        v.position += m_distance;
                        const float alpha = m_useGraphicAlpha ? v.color.a : 1.0f;
                        v.color = {m_color.r, m_color.g, m_color.b, m_color.a * alpha};
                    }
                    vertices.push_back(v);
                }
                local.push_back(it->second);
            }
            mesh.AddTriangles(part.texture, vertices, local);
        }
    }
    // Clear has reset the snapping, so it is put back for the rebuilt mesh.
    mesh.pixelSnap = snap;
    mesh.snapOrigin = origin;
}

} // namespace Tolvane::Engine::UI
