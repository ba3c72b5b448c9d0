// Grid layout: where the layers and cells of a level stand in the world.
//
// Layer k lies k layer heights (GridTimings kLayerHeight, one world unit) below the top layer.
// Cell (row, column) of every layer sits at x = column + 0.5, z = S - row - 0.5 inside its layer,
// S being the size of the top layer: the cell's position is the centre of its bottom face, rows
// grow towards Backward (-Z) and columns towards Right (+X), and the same row and column of every
// layer stack up vertically whatever the layers' sizes. That is the rule the grid plays by: an
// object rests on what stands at its row and column one layer down, and a hole's fall over two
// layers is two layer heights long. The level spans [0, S] x [0, S], so its centre is (S/2, 0, S/2).
#pragma once

#include "engine/core/MathTypes.h"
#include "game/grid/GridTimings.h"

namespace Tolvane::Scripts::GridObjects::Layout {

// A layer object's local position under the level root.
inline Engine::Vector3 LayerLocalPosition(int layer) {
    return {0.0f, -static_cast<float>(layer) * Timings::kLayerHeight, 0.0f};
}

// A cell's local position under its layer object.
inline Engine::Vector3 CellLocalPosition(int row, int column, int topLayerSize) {
    return {static_cast<float>(column) + 0.5f, 0.0f, static_cast<float>(topLayerSize - row) - 0.5f};
}

// A cell's position relative to the level root.
inline Engine::Vector3 CellPosition(int layer, int row, int column, int topLayerSize) {
    return LayerLocalPosition(layer) + CellLocalPosition(row, column, topLayerSize);
}

} // namespace Tolvane::Scripts::GridObjects::Layout
