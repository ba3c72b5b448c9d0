// `analyse FILE|DIR…`: how hard each level is - the shortest solution, how many shortest solutions
// there are, how many states the level has within that many taps, and how often a random tapper
// completes it. A folder with a catalogue.json is analysed in catalogue order.
#include "app/tolvane-levels/CommandSupport.h"
#include "app/tolvane-levels/Commands.h"
#include "game/levels/format/Catalogue.h"
#include "game/levels/solver/Solver.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>

namespace Tolvane::LevelTools {

using namespace Scripts::Levels;
namespace fs = std::filesystem;

namespace {

struct AnalyseArguments {
    std::vector<std::string> Paths;
    int Runs = 2000;
    int MaxTaps = 30;
};

bool AnalyseLevel(const fs::path& file, const AnalyseArguments& arguments) {
    std::optional<LoadedLevel> level = LoadForSolving(file.string(), std::cerr);
    if (!level) {
        return false;
    }
    SolveOptions options;
    options.MaxTaps = arguments.MaxTaps;
    options.StopAtFirstSolution = false;
    SolveResult solved = Solve(*level->Model, options);
    std::vector<int> taps;
    level->Model->TapCandidates(level->Model->InitialState(), taps);
    char line[512];
    if (!solved.Solvable) {
        std::snprintf(line, sizeof line, "%-28s %-24s unsolvable within %d taps (%zu states)\n",
                      file.string().c_str(), level->Definition.Name.c_str(), arguments.MaxTaps,
                      solved.Explored);
        std::cout << line;
        return true;
    }
    int minimal = static_cast<int>(solved.Taps.size());
    RandomPlayResult tight = RandomPlay(*level->Model, arguments.Runs, 2 * minimal, 12345);
    RandomPlayResult loose = RandomPlay(*level->Model, arguments.Runs, 50, 54321);
    std::snprintf(line, sizeof line,
                  "%-28s %-24s taps %2d  shortest %6llu  states %8zu  tappable %2zu  "
                  "random@2x %5.1f%%  random@50 %5.1f%%\n",
                  file.string().c_str(), level->Definition.Name.c_str(), minimal,
                  static_cast<unsigned long long>(solved.ShortestSolutions), solved.Explored, taps.size(),
                  100.0 * tight.Solved / tight.Runs, 100.0 * loose.Solved / loose.Runs);
    std::cout << line;
    return true;
}

int RunAnalyse(const AnalyseArguments& arguments) {
    bool ok = true;
    for (const std::string& argument : arguments.Paths) {
        fs::path path(argument);
        // Without throwing: a link loop or an unreadable path goes on to the
        // readers, which say what is wrong with it.
        std::error_code error;
        fs::path catalogue = fs::is_directory(path, error) ? path / "catalogue.json" : path;
        if (catalogue.filename() == "catalogue.json" && fs::is_regular_file(catalogue, error)) {
            CatalogueReadResult read = LoadCatalogue(catalogue);
            for (const FormatError& error : read.Errors) {
                std::cerr << "error: " << error.Message() << "\n";
            }
            if (!read.Catalogue) {
                ok = false;
                continue;
            }
            for (const CatalogueChapter& chapter : read.Catalogue->Chapters) {
                std::cout << chapter.Title << " - " << chapter.Subtitle << " (" << ToString(chapter.Biome)
                          << ")\n";
                for (const CatalogueLevel& level : chapter.Levels) {
                    ok = AnalyseLevel(level.Path, arguments) && ok;
                }
            }
        } else {
            ok = AnalyseLevel(path, arguments) && ok;
        }
    }
    return ok ? 0 : 1;
}

} // namespace

void AddAnalyseCommand(CLI::App& app, CommandContext& context) {
    CLI::App* command = app.add_subcommand(
        "analyse", "Rate levels: shortest solution, its rivals, and how a random tapper fares");
    auto arguments = std::make_shared<AnalyseArguments>();
    command->add_option("paths", arguments->Paths, "Level files, catalogue.json files or folders")
        ->required();
    command->add_option("--runs", arguments->Runs, "Random tapping runs per level")
        ->check(CLI::Range(1, 1000000));
    command->add_option("--max-taps", arguments->MaxTaps, "Search no deeper than this many taps");
    command->callback([&context, arguments]() { context.ExitCode = RunAnalyse(*arguments); });
}

} // namespace Tolvane::LevelTools
