#include "game/levels/play/LevelBuilder.h"

#include <stdexcept>

#include "engine/core/Scene.h"
#include "game/grid/GridCell.h"
#include "game/grid/GridObject.h"
#include "game/grid/GridObjectTemplates.h"
#include "game/grid/Mechanisms.h"
#include "game/grid/PlatformObject.h"
#include "game/levels/catalog/LevelsConfig.h"
#include "game/levels/decoration/BlockDecorator.h"
#include "game/levels/format/LevelReader.h"
#include "game/levels/play/LevelObject.h"

namespace Tolvane::Scripts::Levels {

namespace {

Enums::ObjectSide ToSide(ObjectSide side) { return static_cast<Enums::ObjectSide>(static_cast<std::int32_t>(side)); }

void ApplyDefinition(GridObjects::GridObject& object, const ObjectDefinition& definition) {
    object.SetObjectSide(ToSide(definition.Side));
    object.SetSolid(definition.Solid);
    object.SetMovable(definition.Movable);
    object.SetRotatable(definition.Rotatable);
    object.SetApplyTilt(definition.ApplyTilt);
    if (auto* rotator = object.GetComponent<RotatorObject>()) {
        rotator->m_rotateDirection = static_cast<Enums::RotateDirection>(static_cast<std::int32_t>(definition.Direction));
    }
    if (auto* hole = object.GetComponent<GridObjects::Objects::HoleObject>()) {
        hole->m_dropSpeed = definition.DropSpeed;
    }
    object.ApplyInitialSettings();
}

void BuildLayer(const LevelDefinition& level, int layerIndex, Engine::SceneObject& root, Engine::Container& container,
                LevelObject& levelObject, const ObjectDresser& dress) {
    const LayerDefinition& layer = level.Layers[static_cast<size_t>(layerIndex)];
    Engine::Scene& scene = container.GetScene();
    Engine::SceneObject& platformObject = scene.CreateDormant("Platform " + std::to_string(layerIndex), &root);
    platformObject.GetTransform().SetLocalPosition(Engine::Vector3(0.0f, -static_cast<float>(layerIndex), 0.0f));
    auto& platform = platformObject.AddComponent<GridObjects::PlatformObject>();
    platform.PlatformIndex = layerIndex;
    platform.PlatformSize = layer.Size;
    levelObject.AddPlatformObject(platform);

    std::vector<GridObjects::GridCell*> cells(static_cast<size_t>(layer.Size * layer.Size), nullptr);
    for (int row = 0; row < layer.Size; ++row) {
        for (int column = 0; column < layer.Size; ++column) {
            if (!layer.HasCell(row, column)) {
                continue;
            }
            Engine::SceneObject& cellObject = scene.CreateDormant(
                "Cell " + std::to_string(row) + ":" + std::to_string(column), &platformObject);
            cellObject.GetTransform().SetLocalPosition(CellLocalPosition(row, column, layer.Size));
            auto& cell = cellObject.AddComponent<GridObjects::GridCell>();
            cell.SetMatrixPosition(row, column, layerIndex);
            platform.AddGridCell(cell);
            cells[static_cast<size_t>(row * layer.Size + column)] = &cell;
        }
    }

    const auto& templates = GridObjects::GridObjectTemplates::Default();
    for (const ObjectDefinition& definition : layer.Objects) {
        GridObjects::GridCell* cell = cells[static_cast<size_t>(definition.Row * layer.Size + definition.Column)];
        if (cell == nullptr) {
            throw std::invalid_argument(level.SourceFile + ": " + definition.JsonPath + ": no cell at this position");
        }
        Engine::SceneObject& objectRoot = scene.CreateDormant(definition.Kind, &platformObject);
        templates.Get(definition.Kind)(objectRoot, container);
        if (dress) {
            dress(objectRoot, definition.Kind);
        }
        auto* object = objectRoot.GetComponent<GridObjects::GridObject>();
        if (object == nullptr) {
            throw std::logic_error("The template of " + definition.Kind + " has no grid object");
        }
        const Engine::Vector3 position = CellLocalPosition(definition.Row, definition.Column, layer.Size);
        objectRoot.GetTransform().SetLocalPosition(position);
        object->SetStartLocalPosition(position);
        ApplyDefinition(*object, definition);
        object->SetGridCell(cell);
        cell->PlaceGridObject(*object);
        platform.AddGridObject(*object);

        // Ground blocks under an authored cell of the layer above may sprout a decoration.
        const bool ground = definition.Category == KindCategory::PlainBlock && layerIndex > 0 &&
                            level.HasCell(layerIndex - 1, definition.Row, definition.Column);
        if (ground) {
            auto& decorator = objectRoot.AddComponent<GridObjects::BlockDecorator>();
            decorator.m_biomeType = static_cast<Enums::BiomeType>(static_cast<std::int32_t>(level.Biome));
            object->m_blockDecorator = &decorator;
        }
    }
}

} // namespace

Engine::Vector3 CellLocalPosition(int row, int column, int size) {
    return {static_cast<float>(column) + 0.5f, 0.0f, static_cast<float>(size - 1 - row) + 0.5f};
}

Engine::Container::TemplateBuilder MakeLevelTemplate(std::shared_ptr<const LevelDefinition> level, ObjectDresser dress) {
    return [level, dress](Engine::SceneObject& root, Engine::Container& container) {
        auto& levelObject = root.AddComponent<LevelObject>();
        levelObject.SetBiomeType(static_cast<Enums::BiomeType>(static_cast<std::int32_t>(level->Biome)));
        for (int layer = 0; layer < static_cast<int>(level->Layers.size()); ++layer) {
            BuildLayer(*level, layer, root, container, levelObject, dress);
        }
    };
}

void FillLevelsConfigWithLevel(Configs::LevelsConfig& config, const LevelDefinition& level,
                               const ObjectDresser& dress) {
    config.GameChaptersList.clear();
    GameChapter chapter;
    chapter.BiomeType = static_cast<Enums::BiomeType>(static_cast<std::int32_t>(level.Biome));
    chapter.SetChapterNum(0);
    GameLevel gameLevel;
    gameLevel.Name = level.Name;
    gameLevel.LevelFile = level.SourceFile;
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
        chapter.BiomeType = static_cast<Enums::BiomeType>(static_cast<std::int32_t>(source.Biome));
        chapter.SetChapterNum(static_cast<int>(c));
        chapter.SetChapterSubtitle(source.Subtitle);
        for (const CatalogueLevel& entry : source.Levels) {
            auto level = std::make_shared<LevelDefinition>(ReadLevelFile(entry.Path));
            GameLevel gameLevel;
            gameLevel.Name = level->Name;
            gameLevel.LevelFile = entry.Path.string();
            for (const auto& reward : entry.ChestRewards) {
                gameLevel.ChestRewards.push_back(
                    {static_cast<Enums::ChestType>(static_cast<std::int32_t>(reward.ChestType)), reward.Count});
            }
            gameLevel.LevelObject = MakeLevelTemplate(level, dress);
            chapter.GameLevelsList.push_back(std::move(gameLevel));
        }
        config.GameChaptersList.push_back(std::move(chapter));
    }
}

} // namespace Tolvane::Scripts::Levels
