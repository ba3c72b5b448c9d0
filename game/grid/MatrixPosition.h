#pragma once

#include <cstdint>

namespace Tolvane::Scripts::GridObjects {

// Address of a cell: row and column inside its layer, and the layer's index
// (a larger index is one layer lower).
struct MatrixPosition {
    std::int32_t Row = 0;
    std::int32_t Column = 0;
    std::int32_t PlatformIndex = 0;

    MatrixPosition() = default;
    MatrixPosition(std::int32_t row, std::int32_t column, std::int32_t platformIndex)
        : Row(row), Column(column), PlatformIndex(platformIndex) {}

    // Same row and column; the layer is not compared.
    bool Equal(const MatrixPosition& other) const { return Row == other.Row && Column == other.Column; }
    friend bool operator==(const MatrixPosition&, const MatrixPosition&) = default;
};

} // namespace Tolvane::Scripts::GridObjects
