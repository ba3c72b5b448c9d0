#pragma once

// A triangle mesh built from arrays. The GPU copy is made lazily by the
// backend the first time the mesh is drawn after a change.

#include "engine/render/RenderTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tolvane::Engine::Render {

// Front faces are the ones whose vertices run clockwise on screen, and the
// normal of triangle (a, b, c) is cross(b - a, c - a): with +X right, +Y up and
// +Z forward that normal points out of the front face.
class Mesh {
public:
    Mesh();
    explicit Mesh(std::string name);
    ~Mesh();
    // Copies take the data, not the GPU copy, and get a new id.
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);
    Mesh(Mesh&&) noexcept;
    Mesh& operator=(Mesh&&) noexcept;

    void Clear();
    void SetPositions(std::vector<glm::vec3> positions);
    void SetNormals(std::vector<glm::vec3> normals);
    void SetColors(std::vector<glm::vec4> colors);
    void SetUvs(std::vector<glm::vec2> uvs);
    // Triangle list: three indices per triangle.
    void SetIndices(std::vector<std::uint32_t> indices);

    const std::vector<glm::vec3>& Positions() const { return m_positions; }
    const std::vector<glm::vec3>& Normals() const { return m_normals; }
    const std::vector<glm::vec4>& Colors() const { return m_colors; }
    const std::vector<glm::vec2>& Uvs() const { return m_uvs; }
    const std::vector<std::uint32_t>& Indices() const { return m_indices; }
    std::size_t VertexCount() const { return m_positions.size(); }
    std::size_t TriangleCount() const { return m_indices.size() / 3; }

    // Smooth normals: each vertex gets the area-weighted sum of the normals of
    // the triangles that use it (split vertices keep hard edges).
    void RecalculateNormals();
    // Appends another mesh's triangles, transformed (normals by the inverse
    // transpose). Arrays the other mesh lacks are filled with defaults.
    void Append(const Mesh& other, const glm::mat4& transform = glm::mat4(1.0f));

    // Box around the positions, in the mesh's own space.
    const Bounds& LocalBounds() const { return m_bounds; }

    // Empty when the arrays agree; otherwise what is wrong. The renderer
    // refuses to draw a mesh that is not valid.
    std::string Validate() const;

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    // Unique per mesh object; batches are grouped and ordered by it.
    std::uint64_t Id() const { return m_id; }
    // Grows on every change, so the backend knows when to upload again.
    std::uint64_t Version() const { return m_version; }

    // For backends only.
    GpuResource* Gpu() const { return m_gpu.get(); }
    void SetGpu(std::unique_ptr<GpuResource> gpu) const;

private:
    void Touch() { ++m_version; }
    void RecomputeBounds();

    std::string m_name;
    std::vector<glm::vec3> m_positions;
    std::vector<glm::vec3> m_normals;
    std::vector<glm::vec4> m_colors;
    std::vector<glm::vec2> m_uvs;
    std::vector<std::uint32_t> m_indices;
    Bounds m_bounds;
    std::uint64_t m_id;
    std::uint64_t m_version = 1;
    mutable std::unique_ptr<GpuResource> m_gpu;
};

} // namespace Tolvane::Engine::Render
