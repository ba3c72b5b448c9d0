#pragma once

// A line through a list of points, drawn as a ribbon that turns to face the
// camera, with its width and colour blended from start to end by length.

#include "engine/render/Mesh.h"

#include <vector>

namespace Tolvane::Engine::Render {

struct LineRenderer {
    std::vector<glm::vec3> positions;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f};
    // With false, the points are in the space of `transform`.
    bool useWorldSpace = true;
    glm::mat4 transform{1.0f};
};

// Fills `out` with the ribbon as seen from `cameraPosition`: two vertices per
// point, world space, normals toward the camera, u along the line (0..1) and
// v across it. Fewer than two points give an empty mesh.
void BuildLineRibbon(const LineRenderer& line, const glm::vec3& cameraPosition, Mesh& out);

} // namespace Tolvane::Engine::Render
