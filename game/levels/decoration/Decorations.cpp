/*
 * Builds the table of decoration templates and weights for each biome. Decoration makes a builder
 * that runs only when a container instantiates it, Biome packs builders and weights into one
 * config entry, and FillDecorations replaces the config's whole list and then has the ranges
 * computed.
 */
#include "game/levels/decoration/Decorations.h"

#include "engine/core/Scene.h"
#include "game/levels/decoration/BlockDecorator.h"

namespace Tolvane::Scripts::Levels {

namespace {

using Template = Engine::Container::TemplateBuilder;

// A decoration template: the growing root and one named model part, which the
// renderer dresses with the decoration's mesh.
Template Decoration(const char* model, bool snapAngle) {
    // Captures the bare pointer, not a copy of the text, so the model name must outlive the
    // builder; the string literals passed below do.
    return [model, snapAngle](Engine::SceneObject& root, Engine::Container& container) {
        auto& decoration = root.AddComponent<GridObjects::BlockDecoration>();
        decoration.m_randomRotation = true;
        decoration.m_snapAngle = snapAngle;
        container.GetScene().CreateDormant(model, &root);
    };
}

Configs::BiomeDecorations Biome(Enums::BiomeType biome, std::vector<std::pair<Template, int>> entries) {
    Configs::BiomeDecorations result;
    result.BiomeType = biome;
    for (auto& [decoration, weight] : entries) {
        // The range stays empty here and is filled in by AssignRanges.
        result.Decorations.push_back({std::move(decoration), weight, {}});
    }
    return result;
}

} // namespace

void FillDecorations(Configs::DecorationsConfig& config) {
    using Enums::BiomeType;
    // The Plains weights 3, 4, 1 and 2 add up to 10: a draw of 0 to 2 gives Flower, 3 to 6
    // GrassTuft, 7 Mushroom, and 8 or 9 nothing.
    config.m_decorations = {
        Biome(BiomeType::Plains, {{Decoration("Flower", false), 3},
                                  {Decoration("GrassTuft", false), 4},
                                  {Decoration("Mushroom", false), 1},
                                  {nullptr, 2}}),
        Biome(BiomeType::Desert,
              {{Decoration("Cactus", true), 2}, {Decoration("DeadBush", false), 3}, {nullptr, 3}}),
        Biome(BiomeType::Ocean,
              {{Decoration("Seagrass", false), 3}, {Decoration("Shell", false), 1}, {nullptr, 3}}),
        Biome(BiomeType::Snow,
              {{Decoration("SnowTuft", false), 3}, {Decoration("IceSpike", true), 1}, {nullptr, 3}}),
        Biome(BiomeType::Nether,
              {{Decoration("Fungus", false), 2}, {Decoration("Ember", false), 1}, {nullptr, 3}}),
        Biome(BiomeType::Caves,
              {{Decoration("Crystal", true), 2}, {Decoration("Pebble", false), 2}, {nullptr, 3}}),
    };
    // Has to follow the assignment above, which leaves each entry with an empty range.
    config.AssignRanges();
}

} // namespace Tolvane::Scripts::Levels
