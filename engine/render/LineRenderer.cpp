/*
 * Expands a polyline into an indexed triangle ribbon. The points are first brought to world space,
 * then the length along them is summed, and a last loop emits a vertex pair per point, pushed
 * apart at right angles to both the line and the view direction. The result holds for one camera
 * position, so it must be rebuilt when the camera or the line moves.
 */
#include "engine/render/LineRenderer.h"

namespace Tolvane::Engine::Render {

void BuildLineRibbon(const LineRenderer& line, const glm::vec3& cameraPosition, Mesh& out) {
    const std::size_t n = line.positions.size();
    if (n < 2) {
        out.Clear();
        return;
    }
    std::vector<glm::vec3> points(n);
    for (std::size_t i = 0; i < n; ++i) {
        points[i] = line.useWorldSpace ? line.positions[i]
                                       : glm::vec3(line.transform * glm::vec4(line.positions[i], 1.0f));
    }
    // Distance along the line decides width, colour and u.
    std::vector<float> along(n, 0.0f);
    for (std::size_t i = 1; i < n; ++i) {
        along[i] = along[i - 1] + glm::length(points[i] - points[i - 1]);
    }
    const float total = along[n - 1];

    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec4> colors;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> indices;
    positions.reserve(2 * n);
    normals.reserve(2 * n);
    colors.reserve(2 * n);
    uvs.reserve(2 * n);
    indices.reserve(6 * (n - 1));

    // Used as it stands only if the first point already has no usable side direction; later points
    // inherit the side of the point before.
    glm::vec3 lastSide{1.0f, 0.0f, 0.0f};
    for (std::size_t i = 0; i < n; ++i) {
        // Tangent from the neighbours, so joints bend halfway.
        const glm::vec3 prev = points[i > 0 ? i - 1 : i];
        // At the two ends the missing neighbour is replaced by the point itself, so the tangent
        // there is that of the single adjoining segment.
        const glm::vec3 next = points[i + 1 < n ? i + 1 : i];
        glm::vec3 tangent = next - prev;
        const glm::vec3 toCamera = cameraPosition - points[i];
        glm::vec3 side = glm::cross(tangent, toCamera);
        const float sideLen = glm::length(side);
        // A segment pointing at the camera has no good side; keep the last one.
        side = sideLen > 1e-8f ? side / sideLen : lastSide;
        lastSide = side;
        // Points at distances 0, 1 and 4 get t = 0, 0.25 and 1. If all points coincide, the total
        // is 0 and the index is used instead, giving 0, 0.5 and 1 for three points rather than a
        // division by zero.
        const float t = total > 1e-8f ? along[i] / total : static_cast<float>(i) / static_cast<float>(n - 1);
        // Half the width goes to either side of the point: widths 0.2 to 0.1 at t = 0.25 give
        // 0.175, so each edge lies 0.0875 away.
        const float halfWidth = 0.5f * (line.startWidth + (line.endWidth - line.startWidth) * t);
        const glm::vec4 color = line.startColor + (line.endColor - line.startColor) * t;
        const float camLen = glm::length(toCamera);
        // With the camera exactly on the point there is no direction to normalise, so a fixed
        // normal stands in.
        const glm::vec3 normal = camLen > 1e-8f ? toCamera / camLen : glm::vec3(0.0f, 0.0f, -1.0f);

        // The order of this pair is relied on below: point i owns vertex 2i on the v = 0 edge and
        // 2i + 1 on the v = 1 edge.
        positions.push_back(points[i] - side * halfWidth);
        positions.push_back(points[i] + side * halfWidth);
        normals.push_back(normal);
        normals.push_back(normal);
        colors.push_back(color);
        colors.push_back(color);
        uvs.emplace_back(t, 0.0f);
        uvs.emplace_back(t, 1.0f);
        if (i + 1 < n) {
            // Two triangles join this pair to the next one. For i = 1 the indices are 2, 3, 4 and
            // 3, 5, 4; the last point has no next pair and adds none.
            const auto a = static_cast<std::uint32_t>(2 * i);
            // Ribbons are drawn without face culling, so the winding does not matter.
            indices.insert(indices.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
        }
    }
    out.SetPositions(std::move(positions));
    out.SetNormals(std::move(normals));
    out.SetColors(std::move(colors));
    out.SetUvs(std::move(uvs));
    out.SetIndices(std::move(indices));
}

} // namespace Tolvane::Engine::Render
