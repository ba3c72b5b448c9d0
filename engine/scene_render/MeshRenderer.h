#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace Tolvane::Engine {

// Draws a mesh with a material at its object's world pose. Meshes and
// materials are shared (a level's cubes use a handful of each), so the
// renderer batches them; a per-renderer tint keeps them batchable.
class MeshRenderer : public Component {
public:
    std::shared_ptr<const Render::Mesh> Mesh;
    std::shared_ptr<Render::Material> Material;
    glm::vec4 Tint{1.0f};
    bool CastShadows = true;
    bool ReceiveShadows = true;
};

} // namespace Tolvane::Engine
