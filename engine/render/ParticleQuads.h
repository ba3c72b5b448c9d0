#pragma once

// Camera-facing particle quads: the data an emitter hands to the draw list,
// and the mesh a renderer builds from it for one camera.

#include "engine/render/Mesh.h"

#include <vector>

namespace Tolvane::Engine::Render {

struct ParticleQuad {
    glm::vec3 position{0.0f}; // world space, the quad's centre
    float size = 1.0f;        // height in world units
    float stretch = 1.0f;     // width = size × stretch (streaks, wind lines)
    float rotation = 0.0f;    // radians, around the view axis
    glm::vec4 color{1.0f};
};

// Fills `out` with one quad per particle, turned to face a camera with that
// view matrix: four vertices each (world space, normals toward the camera,
// uv 0..1 across the quad) and two clockwise triangles. The particles' order is
// kept, so the same input gives the same mesh.
void BuildParticleQuads(const std::vector<ParticleQuad>& quads, const glm::mat4& view, Mesh& out);

} // namespace Tolvane::Engine::Render
