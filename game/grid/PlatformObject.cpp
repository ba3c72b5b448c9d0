/*
 * Keeps a layer's cell and object lists and turns the cell list into a row-and-column lookup on
 * demand. Adding a cell only marks the lookup stale; the next GridCellsArray call rebuilds it.
 */
#include "game/grid/PlatformObject.h"

#include "game/grid/GridCell.h"

#include <algorithm>

namespace Tolvane::Scripts::GridObjects {

void PlatformObject::AddGridCell(GridCell& cell) {
    m_gridCellsList.push_back(&cell);
    m_cellsArrayValid = false;
}

bool PlatformObject::RemoveGridObject(GridObject& gridObject) {
    auto it = std::find(m_gridObjectsList.begin(), m_gridObjectsList.end(), &gridObject);
    if (it == m_gridObjectsList.end()) {
        return false;
    }
    // Erasing in place keeps the remaining objects in authored order.
    m_gridObjectsList.erase(it);
    return true;
}

const CellArray& PlatformObject::GridCellsArray() const {
    // PlatformSize is a public field that can change without AddGridCell, so the size of the last
    // build is compared too. A cell whose own position changes does not trigger a rebuild.
    if (!m_cellsArrayValid || m_cellsArraySize != PlatformSize) {
        CellArray array(PlatformSize);
        // Rows outer, columns inner: each slot takes the first cell of the list at its position.
        for (int row = 0; row < PlatformSize; ++row) {
            for (int column = 0; column < PlatformSize; ++column) {
                for (GridCell* cell : m_gridCellsList) {
                    const MatrixPosition& p = cell->MatrixPosition();
                    if (p.Row == row && p.Column == column) {
                        array.Set(row, column, cell);
                        break;
                    }
                }
            }
        }
        m_cellsArray = std::move(array);
        m_cellsArrayValid = true;
        m_cellsArraySize = PlatformSize;
    }
    return m_cellsArray;
}

} // namespace Tolvane::Scripts::GridObjects
