/*
 * Turns level definitions into grids and into the catalogue entries the game plays from.
 * FillLevelsConfig reads each level file at once but wraps it in a template function; the grid
 * itself is built when the container runs that function. The template creates the root with its
 * LevelObject, hands both to a GridBuilder, lets BuildLevelGrid fill it layer by layer and then
 * finishes it. Within a layer the cells come first, because objects are placed on them.
 */
#include "game/levels/play/LevelBuilder.h"

#include "engine/core/Scene.h"
#include "game/grid/GridBuilder.h"
#include "game/grid/GridCell.h"
#include "game/grid/GridObject.h"
#include "game/grid/GridObjectTemplates.h"
#include "game/grid/Mechanisms.h"
#include "game/grid/PlatformObject.h"
#include "game/levels/catalog/LevelsConfig.h"
#include "game/levels/decoration/BlockDecorator.h"
#include "game/levels/format/LevelReader.h"
#include "game/levels/play/LevelObject.h"

#include <stdexcept>

namespace Tolvane::Scripts::Levels {

namespace {

// Copies the file's settings onto an object that its kind's template has just built. The rotator
// and hole values are used only when the object carries that component.
void ApplyDefinition(GridObjects::GridObject& object, const ObjectDefinition& definition) {
    object.SetObjectSide(definition.Side);
    object.SetSolid(definition.Solid);
    object.SetMovable(definition.Movable);
    object.SetRotatable(definition.Rotatable);
    object.SetApplyTilt(definition.ApplyTilt);
    if (auto* rotator = object.GetComponent<RotatorObject>()) {
        rotator->m_rotateDirection = definition.Direction;
    }
    if (auto* hole = object.GetComponent<GridObjects::Objects::HoleObject>()) {
        hole->m_dropSpeed = definition.DropSpeed;
    }
    // Called last, so that the initial settings are applied with the side, flags and mechanism
    // values already in place.
    object.ApplyInitialSettings();
}

// One layer of the file: its cells, then its objects in file order with the file's side, flags and
// settings. Ground blocks under an authored cell of the layer above may sprout a decoration.
void BuildLayer(const LevelDefinition& level, int layerIndex, GridObjects::GridBuilder& builder) {
    const LayerDefinition& layer = level.Layers[static_cast<size_t>(layerIndex)];
    builder.AddLayer(layer.Size, layer.Cells);
    for (const ObjectDefinition& definition : layer.Objects) {
        // Checked before Place, so a bad position stops the build with the level file and the JSON
        // path of the object in the message.
        if (builder.Cell(layerIndex, definition.Row, definition.Column) == nullptr) {
            throw std::invalid_argument(level.SourceFile + ": " + definition.JsonPath +
                                        ": no cell at this position");
        }
        GridObjects::GridObject& object =
            builder.Place(definition.Kind, layerIndex, definition.Row, definition.Column, definition.Side);
        ApplyDefinition(object, definition);

        // Layer 0 is the top one: the layer above has the smaller index. A plain block at row 2,
        // column 3 of layer 1 is ground when layer 0 has a cell at row 2, column 3. Blocks of
        // layer 0 have nothing above them and get no decorator.
        const bool ground = definition.Category == KindCategory::PlainBlock && layerIndex > 0 &&
                            level.HasCell(layerIndex - 1, definition.Row, definition.Column);
        if (ground) {
            auto& decorator = object.GetObject().AddComponent<GridObjects::BlockDecorator>();
            decorator.m_biomeType = level.Biome;
            object.m_blockDecorator = &decorator;
        }
    }
}

} // namespace

void BuildLevelGrid(GridObjects::GridBuilder& builder, const LevelDefinition& level) {
    // Runs from the top layer down, so the index given to Cell and Place matches the order in
    // which AddLayer was called.
    for (int layer = 0; layer < static_cast<int>(level.Layers.size()); ++layer) {
        BuildLayer(level, layer, builder);
    }
}

Engine::Container::TemplateBuilder MakeLevelTemplate(std::shared_ptr<const LevelDefinition> level,
                                                     ObjectDresser dress) {
    // The function captures a shared pointer and a copy of the dresser. It can therefore run long
    // after the call that made it, and again on each reset, without depending on the caller's
    // objects.
    return [level, dress](Engine::SceneObject& root, Engine::Container& container) {
        auto& levelObject = root.AddComponent<LevelObject>();
        levelObject.SetBiomeType(level->Biome);
        GridObjects::GridBuilder builder(container, root, levelObject);
        // Set before the first object is placed, so that no object is built without its look.
        builder.SetDresser(dress);
        BuildLevelGrid(builder, *level);
        builder.Finish();
    };
}

void FillLevelsConfigWithLevel(Configs::LevelsConfig& config, const LevelDefinition& level,
                               const ObjectDresser& dress) {
    config.GameChaptersList.clear();
    GameChapter chapter;
    chapter.BiomeType = level.Biome;
    chapter.SetChapterNum(0);
    GameLevel gameLevel;
    gameLevel.Name = level.Name;
    gameLevel.LevelFile = level.SourceFile;
    // The definition is copied because the caller's reference may end before the template runs.
    gameLevel.LevelObject = MakeLevelTemplate(std::make_shared<LevelDefinition>(level), dress);
    chapter.GameLevelsList.push_back(std::move(gameLevel));
    config.GameChaptersList.push_back(std::move(chapter));
}

void FillLevelsConfig(Configs::LevelsConfig& config, const CatalogueDefinition& catalogue,
                      const ObjectDresser& dress) {
    config.GameChaptersList.clear();
    for (size_t c = 0; c < catalogue.Chapters.size(); ++c) {
        const CatalogueChapter& source = catalogue.Chapters[c];
        GameChapter chapter;
        chapter.BiomeType = source.Biome;
        // The chapter number is the zero-based position in the catalogue, so reordering the
        // chapters changes their numbers.
        chapter.SetChapterNum(static_cast<int>(c));
        chapter.SetChapterSubtitle(source.Subtitle);
        for (const CatalogueLevel& entry : source.Levels) {
            // An exception from a level file leaves this function with the config holding just the
            // chapters finished before it, since the old list has already been cleared.
            auto level = std::make_shared<LevelDefinition>(ReadLevelFile(entry.Path));
            GameLevel gameLevel;
            gameLevel.Name = level->Name;
            gameLevel.LevelFile = entry.Path.string();
            for (const auto& reward : entry.ChestRewards) {
                gameLevel.ChestRewards.push_back({reward.ChestType, reward.Count});
            }
            gameLevel.LevelObject = MakeLevelTemplate(level, dress);
            chapter.GameLevelsList.push_back(std::move(gameLevel));
        }
        config.GameChaptersList.push_back(std::move(chapter));
    }
}

} // namespace Tolvane::Scripts::Levels
