// Reader and validator of level files.
//
// Format 1 (JSON object):
//   "format"   1 (required)
//   "name"     level name shown to the player (required, non-empty)
//   "biome"    a BiomeType member name (required)
//   "layers"   non-empty list; index in the list = layer index, 0 on top. Each layer:
//      "size"     the layer is size x size (1..16, required)
//      "cells"    optional list of `size` strings of `size` characters: '#' a cell, '.' no cell;
//                 default: every position has a cell
//      "fill"     optional kind: one object of that kind in every cell, first in its list
//      "objects"  optional list of objects, each appended to its cell's list in file order:
//         "kind"       grid object class name (required; PullupObject is created by its elevator)
//         "row", "column"  position in the layer (required)
//         "side"       ObjectSide member name, default "Forward"
//         "movable", "solid", "rotatable", "applyTilt"  booleans overriding the kind's defaults
//         "direction"  RotatorObject only: "Clockwise" (default) or "Anticlockwise"
//         "dropSpeed"  HoleObject only: fall speed in world units per second, > 0, default 1
//   "solution" optional list of taps "L:R:C" (layer, row, column of the tapped object): the level's
//              shortest known solution, written by the level tools and replayed by `check`
//
// Besides the shape of each field, a file is rejected when: a field is unknown; an object lies
// outside its layer or on a position without a cell; a cell holds two solid objects; the level has no
// TargetObject; a mechanism would look up a layer or cell the level lacks (a piston, sticky piston,
// double piston or belt moves objects in its layer and needs the layer beneath for support; a hole
// needs its shaft and landing cells one and two layers down and the layer beneath the landing; an
// elevator needs its front cell in its layer and the shaft and pull-up cells one and two layers down);
// something other than plain blocks stands in a cell that a hole or an elevator hides (its shaft);
// belts form a closed loop (objects on it would never come to rest); a solution tap names a position
// without a cell.
#pragma once

#include "game/levels/format/FormatError.h"
#include "game/levels/format/LevelDefinition.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tolvane::Scripts::Levels {

struct LevelReadResult {
    std::optional<LevelDefinition> Level; // set exactly when Errors is empty
    std::vector<FormatError> Errors;
    std::vector<FormatError>
        Warnings; // suspicious but playable, e.g. a double piston back part without front
};

// `file` names the source in messages.
LevelReadResult ParseLevel(std::string_view text, const std::string& file);
LevelReadResult LoadLevel(const std::filesystem::path& file);
// Throws FormatException with every error found.
LevelDefinition ReadLevelFile(const std::filesystem::path& file);

// The limits of a level, checked before anything is built: generous for
// authors (the largest shipped level has 4 layers and 91 objects), small
// enough that no file can make the reader, the tools or the game run out of
// memory.
inline constexpr int kMaxLayers = 16;
inline constexpr int kMaxLayerSize = 16;
inline constexpr int kMaxObjectsPerCell = 4;
inline constexpr int kMaxObjects = 4096;
inline constexpr int kMaxSolutionTaps = 10000;
// The largest level or catalogue file read (far beyond any level within the limits above).
inline constexpr std::size_t kMaxFileBytes = 4u << 20;

// Reads a whole level or catalogue file: a regular file (links are followed)
// of at most kMaxFileBytes. Anything else (a folder, a FIFO, a device, a link
// loop, a file that cannot be opened or is too large) gives nullopt and, when
// `problem` is given, the reason, e.g. "is not a regular file (a FIFO)".
std::optional<std::string> ReadTextFile(const std::filesystem::path& file, std::string* problem = nullptr);

} // namespace Tolvane::Scripts::Levels
