#pragma once

#include "engine/di/Container.h"
#include "game/levels/format/Catalogue.h"
#include "game/levels/format/LevelDefinition.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

namespace Tolvane::Scripts::Configs {
class LevelsConfig;
}
namespace Tolvane::Scripts::GridObjects {
class GridBuilder;
}

namespace Tolvane::Scripts::Levels {

// The level template of a level file, built through GridObjects::GridBuilder
// (its layout: game/grid/GridLayout.h): a root with the LevelObject, one
// platform per layer with its cells, and every grid object built from its
// kind's template with the file's side, flags and settings. Ground blocks
// beneath an authored cell of the layer above carry a block decorator.
// `dress`, when given, adds the look (meshes, materials) to each grid object
// after its template has built it.
using ObjectDresser = std::function<void(Engine::SceneObject& objectRoot, std::string_view kind)>;
// The layers, cells and objects of a level file, built into `builder` (before it is finished):
// what the level template does, and what the grid tests use to play a level file as the game does.
void BuildLevelGrid(GridObjects::GridBuilder& builder, const LevelDefinition& level);
Engine::Container::TemplateBuilder MakeLevelTemplate(std::shared_ptr<const LevelDefinition> level,
                                                     ObjectDresser dress = nullptr);

// Fills the catalogue config from a catalogue file; every level file is read
// and validated (errors raise FormatError-carrying exceptions with the file).
void FillLevelsConfig(Configs::LevelsConfig& config, const CatalogueDefinition& catalogue,
                      const ObjectDresser& dress = nullptr);
// A catalogue of one chapter holding one level file (tools, tests).
void FillLevelsConfigWithLevel(Configs::LevelsConfig& config, const LevelDefinition& level,
                               const ObjectDresser& dress = nullptr);

} // namespace Tolvane::Scripts::Levels
