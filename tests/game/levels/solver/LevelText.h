// Builds small level files for the tests, one object or layer at a time.
#pragma once

#include "game/levels/format/LevelReader.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <string>

namespace Tolvane::Scripts::Levels::Testing {

// { "kind": kind, "row": row, "column": column, "side": side, extra }
inline std::string Obj(const std::string& kind, int row, int column, const std::string& side = "Forward",
                       const std::string& extra = "") {
    std::string text = R"({ "kind": ")" + kind + R"(", "row": )" + std::to_string(row) + R"(, "column": )" +
                       std::to_string(column) + R"(, "side": ")" + side + "\"";
    // `extra` is pasted in as raw JSON members, such as "movable": false, so the caller writes its
    // quotes and any commas inside it.
    if (!extra.empty()) {
        text += ", " + extra;
    }
    return text + " }";
}

// `fill` is a bare kind name and gets its quotes here, while `cells` must already be a JSON array.
// Either one is left out of the text when empty.
inline std::string Layer(int size, std::initializer_list<std::string> objects, const std::string& fill = "",
                         const std::string& cells = "") {
    std::string text = R"({ "size": )" + std::to_string(size);
    if (!cells.empty()) {
        text += R"(, "cells": )" + cells;
    }
    if (!fill.empty()) {
        text += R"(, "fill": ")" + fill + "\"";
    }
    text += R"(, "objects": [)";
    bool first = true;
    for (const std::string& object : objects) {
        text += (first ? " " : ", ") + object;
        first = false;
    }
    return text + " ] }";
}

// A layer with every cell filled, which gives pushed objects something solid beneath them.
inline std::string Ground(int size) {
    return Layer(size, {}, "StoneObject");
}

inline std::string LevelText(std::initializer_list<std::string> layers) {
    std::string text = R"({ "format": 1, "name": "Test", "biome": "Plains", "layers": [)";
    bool first = true;
    for (const std::string& layer : layers) {
        text += (first ? " " : ", ") + layer;
        first = false;
    }
    // The text must end with the closing brace: WithSolution cuts off the last character to add a
    // solution.
    return text + " ] }";
}

inline LevelDefinition ParseOrFail(const std::string& text) {
    LevelReadResult result = ParseLevel(text, "test.json");
    // ADD_FAILURE marks the test as failed but does not stop it, so the caller goes on with an
    // empty definition. Level is dereferenced only when there are no errors.
    if (!result.Errors.empty()) {
        ADD_FAILURE() << result.Errors[0].Message();
        return {};
    }
    return *result.Level;
}

} // namespace Tolvane::Scripts::Levels::Testing
