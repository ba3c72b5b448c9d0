// tolvane-levels: validates, solves and analyses the game's level files.
#include "app/tolvane-levels/Commands.h"

int main(int argc, char** argv) {
    CLI::App app{"Tolvane level tools: check, solve, play, analyse and generate level files"};
    app.require_subcommand(1);
    // Must outlive the parse: the commands' callbacks store their result here through a reference.
    Tolvane::LevelTools::CommandContext context;
    Tolvane::LevelTools::AddCheckCommand(app, context);
    Tolvane::LevelTools::AddSolveCommand(app, context);
    Tolvane::LevelTools::AddAnalyseCommand(app, context);
    Tolvane::LevelTools::AddPlayCommand(app, context);
    Tolvane::LevelTools::AddGenerateCommand(app, context);
    // On a parse error or a help request this macro returns from main itself, so ExitCode is used
    // only after a successful parse.
    CLI11_PARSE(app, argc, argv);
    return context.ExitCode;
}
