/*
 * Holds a mesh's vertex arrays, triangle indices and bounds in CPU memory and edits them. The
 * bounds follow the positions alone: SetPositions rebuilds them and Append grows them. Operations
 * that change the contents finish with Touch, and a new one should do the same once its arrays are
 * final. The setters do not compare array lengths, so a mesh may be inconsistent while it is being
 * filled; Validate checks it on request.
 */
#include "engine/render/Mesh.h"

#include "engine/render/ResourceIds.h"

#include <glm/gtc/matrix_inverse.hpp>

namespace Tolvane::Engine::Render {

// Boxes the eight transformed corners, so the result encloses the original box but can be looser
// than the geometry. A box from -1 to 1 turned 45 degrees about z reaches about 1.414 in x and y.
// Empty bounds give default bounds, with no corners transformed.
Bounds Bounds::Transformed(const glm::mat4& m) const {
    Bounds out;
    if (Empty()) {
        return out;
    }
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i choose min or max per axis: i = 5 is binary 101, which picks
        // max.x, min.y, max.z.
        const glm::vec3 corner{(i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z};
        out.Encapsulate(glm::vec3(m * glm::vec4(corner, 1.0f)));
    }
    return out;
}

Mesh::Mesh() : m_id(NextResourceId()) {}
Mesh::Mesh(std::string name) : m_name(std::move(name)), m_id(NextResourceId()) {}
Mesh::~Mesh() = default;

// The copy gets its own id and does not share the GPU resource, which has a single owner.
Mesh::Mesh(const Mesh& other)
    : m_name(other.m_name), m_positions(other.m_positions), m_normals(other.m_normals),
      m_colors(other.m_colors), m_uvs(other.m_uvs), m_indices(other.m_indices), m_bounds(other.m_bounds),
      m_id(NextResourceId()) {}

// The target keeps its id, so the new contents are announced through Touch instead.
Mesh& Mesh::operator=(const Mesh& other) {
    if (this != &other) {
        m_name = other.m_name;
        m_positions = other.m_positions;
        m_normals = other.m_normals;
        m_colors = other.m_colors;
        m_uvs = other.m_uvs;
        m_indices = other.m_indices;
        m_bounds = other.m_bounds;
        Touch();
    }
    return *this;
}

// Moving hands over the arrays and the GPU resource and, unlike copying, requests no new id.
Mesh::Mesh(Mesh&&) noexcept = default;
Mesh& Mesh::operator=(Mesh&&) noexcept = default;

void Mesh::Clear() {
    m_positions.clear();
    m_normals.clear();
    m_colors.clear();
    m_uvs.clear();
    m_indices.clear();
    m_bounds = Bounds{};
    Touch();
}

// The array is taken by value and moved in, so a caller that passes an rvalue avoids a copy.
void Mesh::SetPositions(std::vector<glm::vec3> positions) {
    m_positions = std::move(positions);
    RecomputeBounds();
    Touch();
}

void Mesh::SetNormals(std::vector<glm::vec3> normals) {
    m_normals = std::move(normals);
    Touch();
}

void Mesh::SetColors(std::vector<glm::vec4> colors) {
    m_colors = std::move(colors);
    Touch();
}

void Mesh::SetUvs(std::vector<glm::vec2> uvs) {
    m_uvs = std::move(uvs);
    Touch();
}

void Mesh::SetIndices(std::vector<std::uint32_t> indices) {
    m_indices = std::move(indices);
    Touch();
}

// Starts from fresh bounds because Encapsulate can only grow them; otherwise the extent of removed
// points would remain.
void Mesh::RecomputeBounds() {
    m_bounds = Bounds{};
    for (const auto& p : m_positions) {
        m_bounds.Encapsulate(p);
    }
}

// Sums face normals per vertex and then normalises. Triangles that share an index are smoothed
// together, while vertices duplicated at one position keep separate normals and so a hard edge.
void Mesh::RecalculateNormals() {
    std::vector<glm::vec3> normals(m_positions.size(), glm::vec3(0.0f));
    // Testing t + 2 skips an incomplete last triangle and also works for an empty list: 7 indices
    // give two triangles.
    for (std::size_t t = 0; t + 2 < m_indices.size(); t += 3) {
        const auto a = m_indices[t], b = m_indices[t + 1], c = m_indices[t + 2];
        // A triangle with an index out of range is skipped, as reading its positions would run
        // past the array.
        if (a >= m_positions.size() || b >= m_positions.size() || c >= m_positions.size()) {
            continue;
        }
        // The cross product's length is twice the area: larger faces weigh more.
        const glm::vec3 n = glm::cross(m_positions[b] - m_positions[a], m_positions[c] - m_positions[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (auto& n : normals) {
        const float len = glm::length(n);
        // Vertices used by no triangle, or just by ones without area, have a sum near zero and get
        // the up vector instead of a division by zero.
        n = len > 1e-12f ? n / len : glm::vec3(0.0f, 1.0f, 0.0f);
    }
    m_normals = std::move(normals);
    Touch();
}

// Adds a transformed copy of the other mesh's geometry behind the existing vertices, so that
// several meshes can become one. The existing vertices and indices keep their places.
void Mesh::Append(const Mesh& other, const glm::mat4& transform) {
    // Taken before any vertex is added, since it shifts the incoming indices: with 4 vertices
    // present, index 2 becomes 6.
    const auto base = static_cast<std::uint32_t>(m_positions.size());
    const std::size_t oldCount = m_positions.size();
    const std::size_t addCount = other.m_positions.size();
    // Normals need the inverse transpose to stay perpendicular under uneven scaling. With scale
    // (2, 1, 1), the direction (1, 1, 0) becomes (0.5, 1, 0) before it is normalised.
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(transform));

    // Arrays present on either side are kept on both, filled with defaults.
    const bool wantNormals = !m_normals.empty() || !other.m_normals.empty();
    const bool wantColors = !m_colors.empty() || !other.m_colors.empty();
    const bool wantUvs = !m_uvs.empty() || !other.m_uvs.empty();
    if (wantNormals) {
        // Brings the array to one entry per existing vertex, so the normals pushed below line up
        // with their positions. The colours and uvs are treated the same way.
        m_normals.resize(oldCount, glm::vec3(0.0f, 1.0f, 0.0f));
    }
    if (wantColors) {
        m_colors.resize(oldCount, glm::vec4(1.0f));
    }
    if (wantUvs) {
        m_uvs.resize(oldCount, glm::vec2(0.0f));
    }

    m_positions.reserve(oldCount + addCount);
    for (std::size_t i = 0; i < addCount; ++i) {
        const glm::vec3 p = glm::vec3(transform * glm::vec4(other.m_positions[i], 1.0f));
        m_positions.push_back(p);
        m_bounds.Encapsulate(p);
        if (wantNormals) {
            const glm::vec3 n = i < other.m_normals.size() ? other.m_normals[i] : glm::vec3(0.0f, 1.0f, 0.0f);
            const glm::vec3 tn = normalMatrix * n;
            const float len = glm::length(tn);
            // A normal that transforms to almost zero length cannot be normalised, so the
            // untransformed one is kept.
            m_normals.push_back(len > 1e-12f ? tn / len : n);
        }
        if (wantColors) {
            m_colors.push_back(i < other.m_colors.size() ? other.m_colors[i] : glm::vec4(1.0f));
        }
        if (wantUvs) {
            m_uvs.push_back(i < other.m_uvs.size() ? other.m_uvs[i] : glm::vec2(0.0f));
        }
    }
    // A mirroring transform turns every triangle over; swap two corners so
    // the front faces stay in front.
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
    m_indices.reserve(m_indices.size() + other.m_indices.size());
    for (std::size_t t = 0; t + 2 < other.m_indices.size(); t += 3) {
        m_indices.push_back(base + other.m_indices[t]);
        // Triangle 0, 1, 2 with base 4 is added as 4, 5, 6, or as 4, 6, 5 when mirrored.
        m_indices.push_back(base + other.m_indices[t + (mirrored ? 2 : 1)]);
        m_indices.push_back(base + other.m_indices[t + (mirrored ? 1 : 2)]);
    }
    Touch();
}

// Returns a description of the first problem found, or an empty string if there is none. Normals,
// colours and uvs are optional: an empty array passes, but a filled one must have an entry per
// vertex.
std::string Mesh::Validate() const {
    const std::size_t n = m_positions.size();
    if (!m_normals.empty() && m_normals.size() != n) {
        return "mesh '" + m_name + "': " + std::to_string(m_normals.size()) + " normals for " +
               std::to_string(n) + " vertices";
    }
    if (!m_colors.empty() && m_colors.size() != n) {
        return "mesh '" + m_name + "': " + std::to_string(m_colors.size()) + " colours for " +
               std::to_string(n) + " vertices";
    }
    if (!m_uvs.empty() && m_uvs.size() != n) {
        return "mesh '" + m_name + "': " + std::to_string(m_uvs.size()) + " uvs for " + std::to_string(n) +
               " vertices";
    }
    if (m_indices.size() % 3 != 0) {
        return "mesh '" + m_name + "': " + std::to_string(m_indices.size()) +
               " indices is not a triangle list";
    }
    for (const auto i : m_indices) {
        if (i >= n) {
            return "mesh '" + m_name + "': index " + std::to_string(i) + " out of range for " +
                   std::to_string(n) + " vertices";
        }
    }
    return {};
}

// Being const, this lets code that holds a const mesh attach GPU data to it. The previous resource
// is destroyed, and passing null just releases it. Touch is not called because the geometry has
// not changed.
void Mesh::SetGpu(std::unique_ptr<GpuResource> gpu) const {
    m_gpu = std::move(gpu);
}

} // namespace Tolvane::Engine::Render
