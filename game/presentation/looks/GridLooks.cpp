#include "game/presentation/looks/GridLooks.h"

#include <array>

#include "engine/core/Scene.h"
#include "engine/scene_render/MeshRenderer.h"

namespace Tolvane::Scripts::Presentation {

namespace Art = Engine::Render::Art;

namespace {

// Anchors and effect points: they carry no mesh of their own.
constexpr std::array<std::string_view, 8> kAnchors{"PolePoint", "PistonPoint", "Steam",   "Confetti",
                                                    "TiltPoints", "View",       "Pointer0", "Cloth0"};

bool IsAnchor(std::string_view name) {
    for (auto anchor : kAnchors) {
        if (name == anchor) {
            return true;
        }
    }
    return false;
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

} // namespace

GridLooks::GridLooks() : m_cube(m_art.BlockCube()) {}

std::shared_ptr<Engine::Render::Material> GridLooks::Painted(const std::string& name, glm::vec4 color) {
    auto it = m_materials.find(name);
    if (it != m_materials.end()) {
        return it->second;
    }
    auto material = std::make_shared<Engine::Render::Material>(Engine::Render::ShaderKind::Lit, name);
    material->SetColor("_Color", color);
    m_materials.emplace(name, material);
    return material;
}

std::shared_ptr<Engine::Render::Material> GridLooks::Textured(Art::BlockArt art, glm::vec4 tint) {
    const std::string name = "block-" + std::to_string(static_cast<int>(art)) + "-" + std::to_string(tint.r) +
                             std::to_string(tint.g) + std::to_string(tint.b);
    auto it = m_materials.find(name);
    if (it != m_materials.end()) {
        return it->second;
    }
    auto material = std::make_shared<Engine::Render::Material>(*m_art.BlockMaterial(art));
    material->SetColor("_Color", tint);
    m_materials.emplace(name, material);
    return material;
}

std::shared_ptr<Engine::Render::Material> GridLooks::MaterialFor(std::string_view kind, std::string_view part) {
    const glm::vec4 wood{0.62f, 0.42f, 0.22f, 1.0f};
    const glm::vec4 darkWood{0.45f, 0.29f, 0.15f, 1.0f};
    const glm::vec4 gold{0.98f, 0.80f, 0.22f, 1.0f};
    const glm::vec4 iron{0.62f, 0.64f, 0.68f, 1.0f};
    if (part == "Block") {
        std::string_view name = kind;
        if (name.size() > 6 && name.substr(name.size() - 6) == "Object") {
            name.remove_suffix(6);
        }
        if (auto art = Art::BlockArtFromName(name)) {
            return Textured(*art);
        }
        return Painted("unknown-block", {0.8f, 0.2f, 0.8f, 1.0f});
    }
    if (kind == "ChestObject" || kind == "TargetChestObject") {
        const bool golden = kind == "TargetChestObject";
        if (part == "Body") {
            return Painted(golden ? "chest-body-golden" : "chest-body", golden ? glm::vec4(0.55f, 0.33f, 0.16f, 1) : wood);
        }
        if (part == "Lid") {
            return Painted("chest-lid", darkWood);
        }
        return Painted("gold", gold);
    }
    if (StartsWith(kind, "Piston") || StartsWith(kind, "StickyPiston") || StartsWith(kind, "DoublePiston")) {
        if (part == "Base") {
            return Textured(kind == "DoublePistonBackObject" ? Art::BlockArt::Deepslate : Art::BlockArt::Stone);
        }
        if (part == "PlateFace") {
            return Painted(StartsWith(kind, "DoublePiston") ? "plate-double" : "plate", {0.86f, 0.70f, 0.42f, 1.0f});
        }
        if (part == "Slime") {
            return Painted("slime", {0.45f, 0.88f, 0.32f, 1.0f});
        }
        return Painted("iron", iron);
    }
    if (kind == "RotatorObject") {
        if (part == "Body") {
            return Textured(Art::BlockArt::Sandstone);
        }
        if (part == "Arrow") {
            return Painted("arrow-white", {0.97f, 0.97f, 0.95f, 1.0f});
        }
        return Painted("copper", {0.88f, 0.52f, 0.22f, 1.0f});
    }
    if (kind == "ElevatorObject") {
        if (part == "Frame") {
            return Textured(Art::BlockArt::Basalt);
        }
        return part == "Rope" ? Painted("rope", {0.80f, 0.68f, 0.45f, 1.0f}) : Painted("iron", iron);
    }
    if (kind == "PotObject") {
        return Painted(part == "Neck" ? "pot-neck" : "pot", part == "Neck" ? glm::vec4(0.60f, 0.30f, 0.20f, 1)
                                                                           : glm::vec4(0.76f, 0.42f, 0.27f, 1));
    }
    if (kind == "BeltObject") {
        return part == "Arrow" ? Painted("arrow-yellow", {1.0f, 0.84f, 0.25f, 1.0f})
                               : Painted("belt", {0.24f, 0.25f, 0.29f, 1.0f});
    }
    if (kind == "HoleObject") {
        return Painted("hole", {0.08f, 0.07f, 0.09f, 1.0f});
    }
    if (kind == "TargetObject") {
        if (part == "TargetSprite") {
            return Painted("target", {0.93f, 0.30f, 0.28f, 1.0f});
        }
        if (part == "FlagPole") {
            return Painted("flag-pole", {0.95f, 0.95f, 0.92f, 1.0f});
        }
        return Painted("pointer", {1.0f, 0.85f, 0.22f, 1.0f});
    }
    if (kind == "PullupObject") {
        return Painted("pullup", {0.70f, 0.72f, 0.76f, 1.0f});
    }
    return Painted("plain", {0.85f, 0.85f, 0.85f, 1.0f});
}

void GridLooks::DressTree(Engine::SceneObject& object, std::string_view kind) {
    const auto& children = object.GetTransform().Children();
    if (object.Name() == "TiltPoints") {
        return;
    }
    if (object.Name() == "TargetSprite") {
        // The target's marker is a flat sprite on the floor (its part is scaled as
        // a sprite, so the slab is a child that shrinks with it).
        Engine::SceneObject& marker = object.GetScene().CreateDormant("Marker", &object);
        marker.GetTransform().SetLocalPosition(Engine::Vector3(0.0f, 0.02f, 0.0f));
        marker.GetTransform().SetLocalScale(Engine::Vector3(1.0f, 0.04f, 1.0f));
        auto& renderer = marker.AddComponent<Engine::MeshRenderer>();
        renderer.Mesh = m_cube;
        renderer.Material = MaterialFor(kind, "TargetSprite");
        return;
    }
    if (children.empty()) {
        if (!IsAnchor(object.Name()) && object.GetComponent<Engine::MeshRenderer>() == nullptr) {
            auto& renderer = object.AddComponent<Engine::MeshRenderer>();
            renderer.Mesh = m_cube;
            renderer.Material = MaterialFor(kind, object.Name());
        }
        return;
    }
    for (Engine::SceneObject* child : object.Children()) {
        DressTree(*child, kind);
    }
}

void GridLooks::Dress(Engine::SceneObject& objectRoot, std::string_view kind) {
    for (Engine::SceneObject* child : objectRoot.Children()) {
        DressTree(*child, kind);
    }
}

void GridLooks::DressDecoration(Engine::SceneObject& root) {
    for (Engine::SceneObject* child : root.Children()) {
        DressTree(*child, "Decoration");
    }
}

} // namespace Tolvane::Scripts::Presentation
