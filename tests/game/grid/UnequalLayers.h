// Checks shared by the grid tests and the whole-game tests on the level of unequal layers
// (tests/e2e/Fixtures.h, kUnequalLayers): where the cells stand, what the grid holds, how long a
// fall takes.
#pragma once

#include "engine/core/Scene.h"
#include "game/grid/GridCell.h"
#include "game/grid/GridLayout.h"
#include "game/grid/GridObject.h"
#include "game/grid/LevelGrid.h"
#include "game/grid/PlacementGridController.h"
#include "game/grid/PlatformObject.h"
#include "game/levels/format/SettledObject.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace Tolvane::Scripts::Testing {

// Every cell whose position under the level root is not the layout's: the same row and column of
// every layer straight above each other, layer k one layer height below layer 0. Empty when all agree.
inline std::string CellsOffTheLayout(const GridObjects::LevelGrid& level) {
    const auto& platforms = level.PlatformsObjectsList();
    if (platforms.empty()) {
        return "no layers";
    }
    const int topSize = platforms.front()->PlatformSize;
    std::string off;
    for (const GridObjects::PlatformObject* platform : platforms) {
        for (const GridObjects::GridCell* cell : platform->GridCellsList()) {
            const GridObjects::MatrixPosition& p = cell->MatrixPosition();
            const Engine::Vector3 expected =
                GridObjects::Layout::CellPosition(p.PlatformIndex, p.Row, p.Column, topSize);
            const Engine::Vector3 actual = level.GetTransform().InverseTransformPoint(cell->Position());
            if (glm::distance(actual, expected) > 1e-4f) {
                off += std::to_string(p.PlatformIndex) + ":" + std::to_string(p.Row) + ":" +
                       std::to_string(p.Column) + " ";
            }
        }
    }
    return off;
}

// The grid's objects as the rules model lists them: by layer, row, column, then cell-list order.
inline std::vector<Levels::SettledObject> SettledObjects(const GridObjects::LevelGrid& level) {
    std::vector<Levels::SettledObject> objects;
    for (const GridObjects::PlatformObject* platform : level.PlatformsObjectsList()) {
        for (int row = 0; row < platform->PlatformSize; ++row) {
            for (int column = 0; column < platform->PlatformSize; ++column) {
                const GridObjects::GridCell* cell = platform->GridCellsArray().At(row, column);
                if (cell == nullptr) {
                    continue;
                }
                for (const GridObjects::GridObject* object : cell->GridObjectsList()) {
                    objects.push_back({object->ClassName(), platform->PlatformIndex, row, column,
                                       object->ObjectSide, object->GetObject().ActiveSelf()});
                }
            }
        }
    }
    return objects;
}

// Frames from the request of every move into `layer` to the object's landing there.
struct FallFrames {
    std::vector<int> frames;

    FallFrames(Engine::Scene& scene, GridObjects::GridEvents& events, int layer) {
        events.OnObjectMoved.Subscribe(
            [this, &scene, layer](GridObjects::GridObject& object, GridObjects::GridCell& to) {
                if (to.MatrixPosition().PlatformIndex == layer) {
                    m_pending.push_back({&object, scene.Time().FrameCount()});
                }
            });
        events.OnObjectLanded.Subscribe([this, &scene](GridObjects::GridObject& object) {
            for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
                if (it->object == &object) {
                    frames.push_back(static_cast<int>(scene.Time().FrameCount() - it->frame));
                    m_pending.erase(it);
                    return;
                }
            }
        });
    }

private:
    struct Pending {
        const GridObjects::GridObject* object;
        std::uint64_t frame;
    };
    std::vector<Pending> m_pending;
};

// A fall of two layers at `dropSpeed` on a 60 Hz clock: the rules model's duration, plus the frame
// in which the move is requested (its tween starts on the next one) and one of rounding.
inline bool IsModelFall(int frames, float dropSpeed) {
    const int model = static_cast<int>(std::lround(GridObjects::Timings::kFramesPerSecond *
                                                   GridObjects::Timings::kDropDistance / dropSpeed));
    return frames >= model && frames <= model + 2;
}

} // namespace Tolvane::Scripts::Testing
