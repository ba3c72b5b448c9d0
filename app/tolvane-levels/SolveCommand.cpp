// `solve FILE [--max-taps N] [--json] [--write]`: breadth-first search over settled states for the
// shortest tap sequence that completes the level.
#include "app/tolvane-levels/CommandSupport.h"
#include "app/tolvane-levels/Commands.h"
#include "game/levels/solver/Solver.h"

#include <fstream>
#include <iomanip>
#include <iostream>
#include <memory>
#include <regex>

namespace Tolvane::LevelTools {

using namespace Scripts::Levels;

namespace {

// MaxTaps bounds the depth of the search and MaxStates the number of distinct states it may visit,
// so either one can end it.
struct SolveArguments {
    std::string File;
    int MaxTaps = 30;
    std::size_t MaxStates = 4'000'000;
    bool Json = false;
    bool Write = false;
};

// Builds the array by hand, with a separator before each entry but the first: no taps give [], two
// give ["a", "b"]. The entries are not escaped, which relies on ToString giving plain text.
std::string SolutionJson(const std::vector<TapPosition>& taps) {
    std::string text = "[";
    for (std::size_t i = 0; i < taps.size(); ++i) {
        text += (i == 0 ? "\"" : ", \"") + ToString(taps[i]) + "\"";
    }
    return text + "]";
}

// Stores the solution in the level file's "solution" field, leaving the rest of the text as it is.
bool WriteSolution(const std::string& file, const std::vector<TapPosition>& taps, std::string& problem) {
    std::optional<std::string> text = ReadTextFile(file, &problem);
    if (!text) {
        return false;
    }
    std::string field = "\"solution\": " + SolutionJson(taps);
    // Matches the key, any blanks around the colon, and the array up to the first closing bracket,
    // over several lines too. That is enough for a flat list of strings; a nested array would be
    // cut at its inner bracket.
    std::regex existing(R"re("solution"\s*:\s*\[[^\]]*\])re");
    std::string updated;
    if (std::regex_search(*text, existing)) {
        updated = std::regex_replace(*text, existing, field, std::regex_constants::format_first_only);
    } else {
        // With no such field yet, the new one goes in front of the last closing brace, taken as
        // the end of the outermost object.
        std::size_t close = text->find_last_of('}');
        if (close == std::string::npos) {
            problem = "holds no JSON object";
            return false;
        }
        // Finds the last character that is not blank before the brace, so the comma lands right
        // behind the last value. In {"a": 1 followed by a line break and }, close is 8 and end is
        // 6: the first seven characters stay, then come the comma, the field on its own line and
        // the brace.
        std::size_t end = text->find_last_not_of(" \t\r\n", close - 1);
        updated = text->substr(0, end + 1) + ",\n  " + field + "\n" + text->substr(close);
    }
    // The new text must parse as a level before the file is opened, because opening it with trunc
    // discards the old contents. A failure here leaves the file untouched.
    LevelReadResult check = ParseLevel(updated, file);
    if (!check.Level) {
        problem =
            "would no longer read back: " + (check.Errors.empty() ? std::string() : check.Errors[0].Reason);
        return false;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << updated;
    if (!out) {
        problem = "cannot be written";
        return false;
    }
    return true;
}

// Finding no solution is a normal result and returns 0. Only a level that cannot be loaded, or a
// solution that cannot be stored, gives 1.
int RunSolve(const SolveArguments& arguments) {
    std::optional<LoadedLevel> level = LoadForSolving(arguments.File, std::cerr);
    if (!level) {
        return 1;
    }
    SolveOptions options;
    options.MaxTaps = arguments.MaxTaps;
    options.MaxStates = arguments.MaxStates;
    SolveResult result = Solve(*level->Model, options);

    if (arguments.Json) {
        std::cout << "{\"solvable\":" << (result.Solvable ? "true" : "false") << ",\"taps\":[";
        for (std::size_t i = 0; i < result.Taps.size(); ++i) {
            std::cout << (i == 0 ? "" : ",") << JsonString(ToString(result.Taps[i]));
        }
        std::cout << "],\"explored\":" << result.Explored << ",\"seconds\":" << std::setprecision(6)
                  << result.Seconds << "}\n";
    } else if (result.Solvable) {
        std::cout << "solved in " << result.Taps.size() << (result.Taps.size() == 1 ? " tap: " : " taps: ")
                  << ToString(result.Taps) << "\n";
        std::cout << "explored " << result.Explored << " states in " << std::setprecision(3) << result.Seconds
                  << " s\n";
    } else if (result.Exhausted) {
        // Exhausted separates the two kinds of failure: here the search ran out of states within
        // the tap limit, while in the last branch it stopped at MaxStates and a solution may still
        // exist.
        std::cout << "unsolvable within " << arguments.MaxTaps << " taps (explored " << result.Explored
                  << " states in " << std::setprecision(3) << result.Seconds << " s)\n";
    } else {
        std::cout << "unsolvable within " << arguments.MaxTaps
                  << " taps as far as searched: stopped at the limit of " << arguments.MaxStates
                  << " states after " << std::setprecision(3) << result.Seconds << " s\n";
    }
    // Goes to the error stream, apart from the result, and is left out for JSON runs.
    if (!arguments.Json && (result.Unsettled > 0 || result.Inexact > 0)) {
        std::cerr << "note: " << result.Unsettled << " taps never came to rest and " << result.Inexact
                  << " states could not be followed exactly; they were left out\n";
    }
    // An unsolved level is never written, so a solution stored earlier stays in the file.
    if (arguments.Write && result.Solvable) {
        std::string problem;
        if (!WriteSolution(arguments.File, result.Taps, problem)) {
            std::cerr << "error: " << arguments.File << ": " << problem << "\n";
            return 1;
        }
        // Kept quiet for JSON, so that standard output holds the one object and nothing else.
        if (!arguments.Json) {
            std::cout << "stored the solution in " << arguments.File << "\n";
        }
    }
    return 0;
}

} // namespace

void AddSolveCommand(CLI::App& app, CommandContext& context) {
    CLI::App* command = app.add_subcommand("solve", "Find the shortest tap sequence that completes a level");
    // Shared with the callback because CLI11 fills the fields and runs the callback during the
    // later parse, when this function's locals are gone.
    auto arguments = std::make_shared<SolveArguments>();
    command->add_option("file", arguments->File, "Level file")->required();
    // A value outside 0 to 1000 fails the parse, so the search does not start.
    command->add_option("--max-taps", arguments->MaxTaps, "Search no deeper than this many taps")
        ->check(CLI::Range(0, 1000));
    command->add_option("--max-states", arguments->MaxStates, "Stop after this many distinct states");
    command->add_flag("--json", arguments->Json, "Print the result as JSON");
    command->add_flag("--write", arguments->Write,
                      "Store the solution in the level file's \"solution\" field");
    command->callback([&context, arguments]() { context.ExitCode = RunSolve(*arguments); });
}

} // namespace Tolvane::LevelTools
