#include "engine/render/art/MeshBuilder.h"

#include <glm/gtc/matrix_inverse.hpp>

namespace Tolvane::Engine::Render::Art {

UvRect PixelRect(int atlasWidth, int atlasHeight, int x, int y, int width, int height) {
    const auto w = static_cast<float>(atlasWidth), h = static_cast<float>(atlasHeight);
    return {{static_cast<float>(x) / w, 1.0f - static_cast<float>(y + height) / h},
            {static_cast<float>(x + width) / w, 1.0f - static_cast<float>(y) / h}};
}

BoxUvs BoxUvs::All(const UvRect& rect) {
    BoxUvs uvs;
    uvs.faces.fill(rect);
    return uvs;
}

void MeshBuilder::AddQuad(const glm::vec3& bl, const glm::vec3& tl, const glm::vec3& tr, const glm::vec3& br,
                          const UvRect& uv, const glm::vec4& color) {
    const auto base = static_cast<std::uint32_t>(m_positions.size());
    // Clockwise on screen when seen from the front: bl → tl → tr, bl → tr → br.
    glm::vec3 n = glm::cross(tl - bl, tr - bl);
    const float len = glm::length(n);
    n = len > 1e-12f ? n / len : glm::vec3(0.0f, 1.0f, 0.0f);
    m_positions.insert(m_positions.end(), {bl, tl, tr, br});
    m_normals.insert(m_normals.end(), {n, n, n, n});
    m_colors.insert(m_colors.end(), {color, color, color, color});
    m_uvs.insert(m_uvs.end(), {uv.min, glm::vec2(uv.min.x, uv.max.y), uv.max, glm::vec2(uv.max.x, uv.min.y)});
    m_indices.insert(m_indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

namespace {
// Corners of each face as (bottom-left, top-left, top-right, bottom-right),
// seen from outside. Index bits: x = 1, y = 2, z = 4.
constexpr int kFaceCorners[6][4] = {
    {1, 3, 7, 5}, // +X: u along +Z
    {4, 6, 2, 0}, // -X: u along -Z
    {2, 6, 7, 3}, // +Y: u along +X, v along +Z
    {4, 0, 1, 5}, // -Y: u along +X, v along -Z
    {5, 7, 6, 4}, // +Z: u along -X
    {0, 2, 3, 1}, // -Z: u along +X
};
} // namespace

void MeshBuilder::AddBox(const glm::vec3& min, const glm::vec3& max, const BoxUvs& uvs,
                         const glm::mat4& transform, const glm::vec4& color, unsigned skip) {
    glm::vec3 corners[8];
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 c{(i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z};
        corners[i] = glm::vec3(transform * glm::vec4(c, 1.0f));
    }
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
    for (int f = 0; f < 6; ++f) {
        if ((skip & (1u << static_cast<unsigned>(f))) != 0) {
            continue;
        }
        const int* k = kFaceCorners[f];
        if (mirrored) {
            AddQuad(corners[k[3]], corners[k[2]], corners[k[1]], corners[k[0]],
                    uvs.faces[static_cast<std::size_t>(f)], color);
        } else {
            AddQuad(corners[k[0]], corners[k[1]], corners[k[2]], corners[k[3]],
                    uvs.faces[static_cast<std::size_t>(f)], color);
        }
    }
}

void MeshBuilder::AddInsideBox(const glm::vec3& min, const glm::vec3& max, const BoxUvs& uvs,
                               const glm::vec4& color, unsigned skip) {
    glm::vec3 corners[8];
    for (int i = 0; i < 8; ++i) {
        corners[i] = {(i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z};
    }
    for (int f = 0; f < 6; ++f) {
        if ((skip & (1u << static_cast<unsigned>(f))) != 0) {
            continue;
        }
        // Reversed corner order: the face looks into the box.
        const int* k = kFaceCorners[f];
        AddQuad(corners[k[3]], corners[k[2]], corners[k[1]], corners[k[0]],
                uvs.faces[static_cast<std::size_t>(f)], color);
    }
}

Mesh MeshBuilder::Build(std::string name) const {
    Mesh mesh(std::move(name));
    mesh.SetPositions(m_positions);
    mesh.SetNormals(m_normals);
    mesh.SetColors(m_colors);
    mesh.SetUvs(m_uvs);
    mesh.SetIndices(m_indices);
    return mesh;
}

std::shared_ptr<Mesh> MeshBuilder::BuildShared(std::string name) const {
    return std::make_shared<Mesh>(Build(std::move(name)));
}
} // namespace Tolvane::Engine::Render::Art
