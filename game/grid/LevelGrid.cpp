/*
 * Keeps a level's platforms in the order they were added and finds them by PlatformIndex, which
 * need not match the position in that list. PrepareForPlay walks the same list to hand each
 * layer's cells to its objects before any of them hooks itself into the grid.
 */
#include "game/grid/LevelGrid.h"

#include "game/grid/GridObject.h"
#include "game/grid/PlacementGridController.h"
#include "game/grid/PlatformObject.h"

#include <stdexcept>
#include <string>

namespace Tolvane::Scripts::GridObjects {

PlatformObject* LevelGrid::FindPlatform(int index) const {
    for (PlatformObject* platform : m_platformObjectsList) {
        if (platform != nullptr && platform->PlatformIndex == index) {
            return platform;
        }
    }
    return nullptr;
}

PlatformObject& LevelGrid::GetPlatform(int index) const {
    PlatformObject* platform = FindPlatform(index);
    if (platform == nullptr) {
        throw std::out_of_range("The level has no platform with index " + std::to_string(index));
    }
    return *platform;
}

const CellArray& LevelGrid::GetGridCellsArray(int platformIndex) const {
    return GetPlatform(platformIndex).GridCellsArray();
}

std::vector<GridObject*> LevelGrid::GridObjectsList() const {
    std::vector<GridObject*> objects;
    for (const PlatformObject* platform : m_platformObjectsList) {
        objects.insert(objects.end(), platform->GridObjectsList().begin(), platform->GridObjectsList().end());
    }
    return objects;
}

void LevelGrid::PrepareForPlay() {
    if (m_prepared) {
        return;
    }
    // Set before the work starts, so a call made from within some object's SetUpForPlay returns at
    // once and nothing is set up twice.
    m_prepared = true;
    // The set-up loop walks this copy, because an elevator's SetUpForPlay can create a pull-up
    // while the loop is still running.
    const std::vector<GridObject*> objects = GridObjectsList();
    for (const PlatformObject* platform : m_platformObjectsList) {
        const CellArray& cells = platform->GridCellsArray();
        for (GridObject* object : platform->GridObjectsList()) {
            if (object->IsAlive()) {
                object->SetGridCellArray(cells);
            }
        }
    }
    // Must come before the set-up loop: elevators ask the controller for its level there and get
    // no pull-up without one.
    if (PlacementGridController) {
        PlacementGridController->SetLevelObject(this);
    }
    for (GridObject* object : objects) {
        if (object->IsAlive()) {
            object->SetUpForPlay();
        }
    }
}

} // namespace Tolvane::Scripts::GridObjects
