#pragma once

// Records the level-building tools work from (not read while playing): a
// level's platforms with their presets, and the weighted lists a preset fills
// its block matrix from.

#include "engine/core/Random.h"
#include "engine/di/Container.h"
#include "game/frame/ConfigAsset.h"
#include "game/frame/Enums.h"
#include "game/utils/Ranges.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace Tolvane::Scripts::Levels {

using ObjectTemplate = Engine::Container::TemplateBuilder;

// One element of a preset's block matrix: what to place, facing which way.
struct MatrixBlock {
    ObjectTemplate GridObject;
    Enums::ObjectSide ObjectSide = Enums::ObjectSide::Backward;
};

struct WeightedGridObject {
    ObjectTemplate GridObject;
    std::int32_t Weight = 0;
    Utils::IntRange IntRange;
};

// Gives each entry the half-open range [sum, sum + Weight) of a running sum (game/utils/Ranges.h).
using Utils::AssignWeightedRanges;
// Draws r uniformly from 0 .. (sum of weights) − 1 and returns the entry whose
// range holds it. An empty list (or one of zero weights) is an authoring error.
const WeightedGridObject& DrawWeighted(const std::vector<WeightedGridObject>& entries,
                                       Engine::Random& random);

} // namespace Tolvane::Scripts::Levels

namespace Tolvane::Scripts::Configs {

class WeightedGridObjectsConfig : public ConfigAsset {
    TOLVANE_BINDABLE(WeightedGridObjectsConfig)
public:
    std::vector<Levels::WeightedGridObject> m_gridObjectPattern;

    // Authoring validation: the ranges always follow the weights.
    void Validate() { Levels::AssignWeightedRanges(m_gridObjectPattern); }
    const Levels::ObjectTemplate& GetRandomGridObject(Engine::Random& random) const {
        return Levels::DrawWeighted(m_gridObjectPattern, random).GridObject;
    }
};

enum class FillingType : std::int32_t { None = 0, Block = 1, Blocks = 2, Config = 3 };

class PlatformPreset : public ConfigAsset {
    TOLVANE_BINDABLE(PlatformPreset)
public:
    std::int32_t GridSize = 6;
    float OrthoSize = 1.0f;
    Configs::FillingType FillingType = Configs::FillingType::None;
    Levels::ObjectTemplate GridObject;
    std::vector<Levels::WeightedGridObject> GridObjectList;
    const WeightedGridObjectsConfig* DecorationConfig = nullptr;
    // GridObjectsMatrix[i][j]; GetMatrixBlock(row, column) reads [column][row].
    std::vector<std::vector<Levels::MatrixBlock>> GridObjectsMatrix;

    // Authoring validation: ranges only for a Blocks preset with entries.
    void Validate();
    const Levels::ObjectTemplate& GetRandomGridObject(Engine::Random& random) const {
        return Levels::DrawWeighted(GridObjectList, random).GridObject;
    }
    const Levels::MatrixBlock& GetMatrixBlock(int row, int column) const;
    // A new GridSize × GridSize matrix of empty blocks.
    void UpdateGrid();
    // Fills every element, i outer and j inner, with a Backward-facing block
    // chosen by the filling type. FillingType None is an authoring error.
    void FillMatrix(Engine::Random& random);
};

class Level : public ConfigAsset {
    TOLVANE_BINDABLE(Level)
public:
    struct Platform {
        const Configs::PlatformPreset* PlatformPreset = nullptr;
        float TopOffset = 0.0f;
        bool m_hideOffset = false;
        void HideOffset(bool hide) { m_hideOffset = hide; }
    };

    std::int32_t m_chapterNumber = 0;
    std::int32_t m_levelNumber = 0;
    std::string m_layerName = "MainGame";
    std::vector<Platform> m_platformList;

    std::int32_t ChapterNumber() const { return m_chapterNumber; }
    std::int32_t LevelNumber() const { return m_levelNumber; }
    const std::string& LayerName() const { return m_layerName; }
    const std::vector<Platform>& PlatformList() const { return m_platformList; }
};

} // namespace Tolvane::Scripts::Configs
