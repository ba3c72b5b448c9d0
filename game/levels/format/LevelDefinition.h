// The plain result of reading a level file: what the level builder needs to lay out the layers,
// cells and grid objects, and what the solver's rules model starts from. Nothing here knows the
// engine; every field is already validated (see LevelReader.h for the rules a file must meet).
//
// Geometry. Layer index = position in the file's list, 0 on top; layer k+1 lies directly beneath
// layer k and an object rests on what stands at the same row and column one layer down. Each layer is
// a Size x Size square of positions; a position either has a cell or not (the file's "cells"
// pattern). Rows grow towards Backward, columns towards Right. A position outside a layer's square,
// or one without a cell, is "no cell": mechanisms treat it like a position outside the layer (a
// piston facing it fails, a belt facing it ends its chain, nothing beneath it supports).
//
// Cell lists. Objects lists every object of the layer in file order: first the fill objects (one
// per cell, rows ascending, columns ascending), then the file's "objects" entries in their order.
// A cell's object list is that order restricted to the cell, so ObjectsAt() returns it ready to use.
// The same order is the order in which the mechanisms set themselves up (layer by layer).
#pragma once

#include "game/levels/format/GridKinds.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tolvane::Scripts::Levels {

struct ObjectDefinition {
    std::string Kind; // class name, e.g. "PistonObject"
    KindCategory Category = KindCategory::PlainBlock;
    int Row = 0;
    int Column = 0;
    ObjectSide Side = ObjectSide::Forward;
    // The kind's defaults with the file's overrides applied.
    bool Solid = true;
    bool Movable = true;
    bool Rotatable = true;
    bool ApplyTilt = false;
    RotateDirection Direction = RotateDirection::Clockwise; // RotatorObject only
    float DropSpeed = 1.0f;                                 // HoleObject only, world units per second
    bool FromFill = false;                                  // placed by the layer's "fill"
    std::string JsonPath;                                   // "layers[0].objects[3]" or "layers[1].fill"
};

struct LayerDefinition {
    int Size = 0;
    std::vector<bool> Cells;               // Size * Size, row-major; true where the layer has a cell
    std::string Fill;                      // kind of the fill, empty when the layer has none
    std::vector<ObjectDefinition> Objects; // file order, see the header comment

    bool Contains(int row, int column) const {
        return row >= 0 && column >= 0 && row < Size && column < Size;
    }
    bool HasCell(int row, int column) const {
        return Contains(row, column) && Cells[static_cast<std::size_t>(row * Size + column)];
    }
    // The cell's object list in cell-list order (pointers into Objects).
    std::vector<const ObjectDefinition*> ObjectsAt(int row, int column) const;
};

// One tap of a level's solution: the object in that cell of that layer is tapped.
struct TapPosition {
    int Layer = 0;
    int Row = 0;
    int Column = 0;
    friend bool operator==(const TapPosition&, const TapPosition&) = default;
};
std::string ToString(const TapPosition& tap); // "L:R:C"
std::optional<TapPosition> ParseTapPosition(std::string_view text);
std::optional<std::vector<TapPosition>> ParseTapList(std::string_view text); // "L:R:C,L:R:C,..."
std::string ToString(const std::vector<TapPosition>& taps);                  // "L:R:C,L:R:C"

struct LevelDefinition {
    int Format = 1;
    std::string Name;
    BiomeType Biome = BiomeType::Plains;
    std::vector<LayerDefinition> Layers;
    std::optional<std::vector<TapPosition>> Solution; // the stored shortest tap sequence, if any
    std::string SourceFile;                           // the file it was read from, for messages

    bool HasCell(int layer, int row, int column) const {
        return layer >= 0 && layer < static_cast<int>(Layers.size()) &&
               Layers[static_cast<std::size_t>(layer)].HasCell(row, column);
    }
};

// Position one step of n cells from (row, column) towards side: Forward is row - n, Right column + n,
// Backward row + n, Left column - n.
void StepPosition(ObjectSide side, int n, int& row, int& column);

} // namespace Tolvane::Scripts::Levels
