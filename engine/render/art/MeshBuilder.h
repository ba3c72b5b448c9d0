#pragma once

// Builds meshes from boxes and quads with per-face texture regions. Models
// are in cell units: a unit cube spans -0.5..0.5 on every axis, centred on the
// cell; +Z is the side an object faces, +Y is up.

#include "engine/render/Mesh.h"

#include <array>
#include <memory>

namespace Tolvane::Engine::Render::Art {

// A region of a texture in uv (0..1, v up).
struct UvRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{1.0f};
};

// A rectangle of an atlas given in authoring pixels (origin top-left, y down).
UvRect PixelRect(int atlasWidth, int atlasHeight, int x, int y, int width, int height);

enum class BoxFace { PosX = 0, NegX = 1, PosY = 2, NegY = 3, PosZ = 4, NegZ = 5 };

// One region per face. Seen from outside with +Y up (or, for the top and
// bottom, with +Z and -Z up), u runs left to right and v bottom to top.
struct BoxUvs {
    std::array<UvRect, 6> faces{};
    static BoxUvs All(const UvRect& rect);
    BoxUvs& Set(BoxFace face, const UvRect& rect) {
        faces[static_cast<std::size_t>(face)] = rect;
        return *this;
    }
    const UvRect& Get(BoxFace face) const { return faces[static_cast<std::size_t>(face)]; }
};

class MeshBuilder {
public:
    // A quad from its corners as seen from its front: bottom-left, top-left,
    // top-right, bottom-right.
    void AddQuad(const glm::vec3& bl, const glm::vec3& tl, const glm::vec3& tr, const glm::vec3& br,
                 const UvRect& uv, const glm::vec4& color = glm::vec4(1.0f));
    // An axis-aligned box, optionally placed by a transform. Faces listed in
    // `skip` (bits 1 << BoxFace) are left out.
    void AddBox(const glm::vec3& min, const glm::vec3& max, const BoxUvs& uvs,
                const glm::mat4& transform = glm::mat4(1.0f), const glm::vec4& color = glm::vec4(1.0f),
                unsigned skip = 0);
    // The same box seen from inside (faces turned inward): shafts and hollows.
    void AddInsideBox(const glm::vec3& min, const glm::vec3& max, const BoxUvs& uvs,
                      const glm::vec4& color = glm::vec4(1.0f), unsigned skip = 0);

    Mesh Build(std::string name) const;
    std::shared_ptr<Mesh> BuildShared(std::string name) const;

private:
    std::vector<glm::vec3> m_positions;
    std::vector<glm::vec3> m_normals;
    std::vector<glm::vec4> m_colors;
    std::vector<glm::vec2> m_uvs;
    std::vector<std::uint32_t> m_indices;
};

constexpr unsigned SkipFace(BoxFace face) {
    return 1u << static_cast<unsigned>(face);
}

} // namespace Tolvane::Engine::Render::Art
