#pragma once

#include "game/grid/MatrixPosition.h"

#include <vector>

namespace Tolvane::Scripts::GridObjects {

class GridCell;

// The cells of one square layer, indexed [row, column]. A slot is empty where
// the layer has no cell. Reading outside the square gives no cell as well, so
// callers can treat "outside the layer" and "no cell there" alike.
class CellArray {
public:
    CellArray() = default;
    explicit CellArray(int size)
        : m_size(size < 0 ? 0 : size), m_cells(static_cast<size_t>(m_size * m_size)) {}

    // The size of the first dimension, which is also the second (the array is square).
    int Size() const { return m_size; }
    bool Contains(int row, int column) const {
        return row >= 0 && column >= 0 && row < m_size && column < m_size;
    }
    bool Contains(const MatrixPosition& p) const { return Contains(p.Row, p.Column); }

    GridCell* At(int row, int column) const {
        return Contains(row, column) ? m_cells[static_cast<size_t>(row * m_size + column)] : nullptr;
    }
    GridCell* At(const MatrixPosition& p) const { return At(p.Row, p.Column); }
    void Set(int row, int column, GridCell* cell) {
        if (Contains(row, column)) {
            m_cells[static_cast<size_t>(row * m_size + column)] = cell;
        }
    }

private:
    int m_size = 0;
    std::vector<GridCell*> m_cells;
};

} // namespace Tolvane::Scripts::GridObjects
