/*
 * Reads the camera's axes from the view matrix once, turns them by each particle's rotation and
 * steps from the centre along them to reach the corners. The vertex data grows in local arrays
 * that stay in step, four entries per particle, and is moved into the mesh at the end.
 */
#include "engine/render/ParticleQuads.h"

#include <cmath>

namespace Tolvane::Engine::Render {

void BuildParticleQuads(const std::vector<ParticleQuad>& quads, const glm::mat4& view, Mesh& out) {
    // The camera's world axes are the rows of the view's rotation part.
    const glm::vec3 right = glm::normalize(glm::vec3(view[0][0], view[1][0], view[2][0]));
    const glm::vec3 up = glm::normalize(glm::vec3(view[0][1], view[1][1], view[2][1]));
    // Negated because the third row points along the view direction, away from the camera.
    const glm::vec3 toCamera = -glm::normalize(glm::vec3(view[0][2], view[1][2], view[2][2]));

    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec4> colors;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> indices;
    positions.reserve(quads.size() * 4);
    normals.reserve(quads.size() * 4);
    colors.reserve(quads.size() * 4);
    uvs.reserve(quads.size() * 4);
    indices.reserve(quads.size() * 6);

    for (const ParticleQuad& q : quads) {
        // Half sizes, since corners are offsets from the centre: size 2 with stretch 3 gives r
        // length 3 and u length 1, a quad 6 wide and 2 high.
        const float half = q.size * 0.5f;
        const float c = std::cos(q.rotation);
        const float s = std::sin(q.rotation);
        // The quad's own axes, turned by its rotation in the view plane.
        const glm::vec3 r = (right * c + up * s) * (half * q.stretch);
        const glm::vec3 u = (up * c - right * s) * half;
        // Taken before the corners are added, so it is the index of this quad's first vertex: the
        // second quad has base 4 and indices 4, 5, 6, 4, 6, 7.
        const auto base = static_cast<std::uint32_t>(positions.size());
        positions.push_back(q.position - r - u); // bottom left
        positions.push_back(q.position - r + u); // top left
        positions.push_back(q.position + r + u); // top right
        positions.push_back(q.position + r - u); // bottom right
        uvs.insert(uvs.end(), {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}});
        for (int k = 0; k < 4; ++k) {
            normals.push_back(toCamera);
            colors.push_back(q.color);
        }
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    out.SetPositions(std::move(positions));
    out.SetNormals(std::move(normals));
    out.SetColors(std::move(colors));
    out.SetUvs(std::move(uvs));
    out.SetIndices(std::move(indices));
}

} // namespace Tolvane::Engine::Render
