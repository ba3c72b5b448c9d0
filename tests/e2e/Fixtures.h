#pragma once

// Small levels the whole-game tests share, written in the level file format.

#include "game/levels/format/LevelReader.h"

namespace Tolvane::Scripts::Testing {

// A piston facing right, a chest, then a target: one tap on 0:1:0 delivers the chest.
inline constexpr const char* kOnePush = R"({ "format": 1, "name": "One Push", "biome": "Plains",
  "layers": [
    { "size": 4, "objects": [
        { "kind": "PistonObject", "row": 1, "column": 0, "side": "Right" },
        { "kind": "ChestObject", "row": 1, "column": 1 },
        { "kind": "TargetObject", "row": 1, "column": 2 } ] },
    { "size": 4, "fill": "GrassObject" } ] })";

// Layers of four different sizes (5, 3, 4, 6). What stands at a row and column rests on the same row
// and column one layer down, so the layers stack by row and column whatever their sizes:
//  - 0:4:0 pushes the stone at 0:4:1 towards 0:4:2, which has nothing beneath it (layer 1 is only
//    3 wide): the push fails and nothing moves;
//  - 0:1:0 pushes the chest onto the hole at 0:1:2 (its shaft 1:1:2 holds stone); the chest falls two
//    layers, 2 / 2.5 = 0.8 s, onto the target at 2:1:2 and the level is complete.
inline constexpr const char* kUnequalLayers = R"({ "format": 1, "name": "Uneven Stack", "biome": "Plains",
  "layers": [
    { "size": 5, "objects": [
        { "kind": "PistonObject", "row": 1, "column": 0, "side": "Right" },
        { "kind": "ChestObject", "row": 1, "column": 1 },
        { "kind": "HoleObject", "row": 1, "column": 2, "dropSpeed": 2.5 },
        { "kind": "PistonObject", "row": 4, "column": 0, "side": "Right" },
        { "kind": "StoneObject", "row": 4, "column": 1 } ] },
    { "size": 3, "fill": "StoneObject" },
    { "size": 4, "objects": [ { "kind": "TargetObject", "row": 1, "column": 2 } ] },
    { "size": 6, "fill": "StoneObject" } ],
  "solution": ["0:1:0"] })";
inline constexpr float kUnequalLayersDropSpeed = 2.5f;

// Reads an inline level; a broken fixture fails the test that uses it.
inline Scripts::Levels::LevelDefinition ParseFixture(const char* json) {
    auto result = Scripts::Levels::ParseLevel(json, "inline.json");
    if (!result.Level) {
        throw std::invalid_argument("fixture level is broken: " + (result.Errors.empty()
                                                                       ? std::string()
                                                                       : result.Errors.front().Message()));
    }
    return *result.Level;
}

} // namespace Tolvane::Scripts::Testing
