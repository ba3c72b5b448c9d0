#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/art/ArtLibrary.h"

namespace Tolvane::Scripts::Presentation {

// Dresses grid objects for the renderer. Every part of an object's look is a
// unit cube scaled to its size (the object templates lay the parts out so), so
// each leaf part gets the shared cube mesh and a material chosen by its kind
// and part name: plain blocks wear their generated pixel-art texture, the
// mechanisms a small palette of painted and textured materials. Pivots (parts
// with children, and the named anchors) stay bare.
class GridLooks {
public:
    GridLooks();

    // Adds mesh renderers to the object's look parts.
    void Dress(Engine::SceneObject& objectRoot, std::string_view kind);
    // Dresses every part of a decoration template the same way.
    void DressDecoration(Engine::SceneObject& root);

    Engine::Render::Art::ArtLibrary& Art() { return m_art; }

private:
    std::shared_ptr<Engine::Render::Material> Painted(const std::string& name, glm::vec4 color);
    std::shared_ptr<Engine::Render::Material> Textured(Engine::Render::Art::BlockArt art, glm::vec4 tint = glm::vec4(1.0f));
    std::shared_ptr<Engine::Render::Material> MaterialFor(std::string_view kind, std::string_view part);
    void DressTree(Engine::SceneObject& object, std::string_view kind);

    Engine::Render::Art::ArtLibrary m_art;
    std::shared_ptr<const Engine::Render::Mesh> m_cube;
    std::map<std::string, std::shared_ptr<Engine::Render::Material>, std::less<>> m_materials;
};

} // namespace Tolvane::Scripts::Presentation
