// Subcommands of tolvane-levels. Each Add…Command registers its options on the application and sets
// the shared exit code when it runs; a new subcommand (such as `play`, which runs a level in the
// headless game) is one more Add…Command call in main.cpp.
#pragma once

#include <CLI/CLI.hpp>

namespace Tolvane::LevelTools {

struct CommandContext {
    int ExitCode = 0;
};

void AddCheckCommand(CLI::App& app, CommandContext& context);
void AddSolveCommand(CLI::App& app, CommandContext& context);
void AddAnalyseCommand(CLI::App& app, CommandContext& context);
void AddPlayCommand(CLI::App& app, CommandContext& context);
void AddGenerateCommand(CLI::App& app, CommandContext& context);

} // namespace Tolvane::LevelTools
