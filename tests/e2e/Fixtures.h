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
