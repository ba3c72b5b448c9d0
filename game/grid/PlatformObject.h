#pragma once

#include "engine/core/Component.h"
#include "game/grid/CellArray.h"

#include <vector>

namespace Tolvane::Scripts::GridObjects {

class GridCell;
class GridObject;

// One horizontal layer of a level: a square of cells and the grid objects
// standing in them. Layer k+1 lies directly beneath layer k.
class PlatformObject : public Engine::Component {
public:
    int PlatformIndex = 0;
    int PlatformSize = 0;

    const std::vector<GridCell*>& GridCellsList() const { return m_gridCellsList; }
    void AddGridCell(GridCell& cell);
    // Every grid object of the layer, in authored order (the order in which
    // the mechanisms set themselves up).
    const std::vector<GridObject*>& GridObjectsList() const { return m_gridObjectsList; }
    void AddGridObject(GridObject& gridObject) { m_gridObjectsList.push_back(&gridObject); }
    // Takes an object out of the layer's list (a broken pot); false when it was not there.
    bool RemoveGridObject(GridObject& gridObject);

    // The PlatformSize × PlatformSize array: for each row and column the first
    // cell of the cell list with that position, or none. Cell membership does
    // not change while the level is played, so it is built once per change of
    // the cell list and reused.
    const CellArray& GridCellsArray() const;

private:
    std::vector<GridCell*> m_gridCellsList;
    std::vector<GridObject*> m_gridObjectsList;
    mutable CellArray m_cellsArray;
    mutable bool m_cellsArrayValid = false;
    mutable int m_cellsArraySize = -1;
};

} // namespace Tolvane::Scripts::GridObjects
