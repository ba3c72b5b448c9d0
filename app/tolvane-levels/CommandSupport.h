// Helpers shared by the subcommands: loading a level with its model, printing problems.
#pragma once

#include "game/levels/format/LevelReader.h"
#include "game/levels/solver/LevelGates.h"
#include "game/levels/solver/RulesModel.h"

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

namespace Tolvane::LevelTools {

struct LoadedLevel {
    Scripts::Levels::LevelDefinition Definition;
    std::unique_ptr<Scripts::Levels::RulesModel> Model;
};

// Reads and validates the file and builds its rules model; prints every problem to `errors` and
// returns nullopt when the level cannot be used.
std::optional<LoadedLevel> LoadForSolving(const std::string& file, std::ostream& errors);

std::string JsonString(const std::string& text);

// The gates the shipped levels meet, with the line of sight of the game's own level camera.
Scripts::Levels::GateOptions ShippedGateOptions();

} // namespace Tolvane::LevelTools
