// `analyse FILE|DIR… [--json]`: how hard each level is and whether it passes the quality gates - the
// shortest solution, how many shortest solutions there are, how many states the level has within that
// many taps and in all, its tappable objects, how often a random tapper completes it, and the gates
// (stored solution minimal, random tapper, visibility, first tap). A folder with a catalogue.json is
// analysed in catalogue order; a level's place in its chapter decides whether the random gate
// applies. Exit code 1 when a level cannot be read or fails a gate.
#include "app/tolvane-levels/CommandSupport.h"
#include "app/tolvane-levels/Commands.h"
#include "game/levels/format/Catalogue.h"
#include "game/levels/solver/LevelGates.h"
#include "game/levels/solver/Solver.h"
#include "game/presentation/camera/CameraPlacements.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>

namespace Tolvane::LevelTools {

using namespace Scripts::Levels;
namespace fs = std::filesystem;

namespace {

// The initial values are the defaults for options left out on the command line. CLI11 fills the
// fields while parsing, before the callback hands the struct to RunAnalyse.
struct AnalyseArguments {
    std::vector<std::string> Paths;
    int Runs = 2000;
    int MaxTaps = 30;
    bool Json = false;
};

const char* Mark(bool pass) {
    return pass ? "ok" : "FAIL";
}

// Returns true only when the level loads and passes its gates. `indexInChapter` is the zero-based
// place in the chapter, or -1 for a level given outside a catalogue. A level that cannot be loaded
// has its problems printed to stderr and gets no JSON entry.
bool AnalyseLevel(const fs::path& file, int indexInChapter, const AnalyseArguments& arguments,
                  nlohmann::ordered_json& json) {
    std::optional<LoadedLevel> level = LoadForSolving(file.string(), std::cerr);
    if (!level) {
        return false;
    }
    GateOptions gates = ShippedGateOptions();
    gates.RandomRuns = arguments.Runs;
    gates.MaxTaps = arguments.MaxTaps;
    const LevelRating rating = RateLevel(level->Definition, *level->Model, indexInChapter, gates);
    // Stays zeroed for an unsolvable level, which has no shortest solution to derive a tap budget
    // from.
    RandomPlayResult tight{};
    if (rating.Solvable) {
        // The budget is twice the shortest solution: a level solved in 6 taps gives the random
        // tapper 12. This is a reported figure; the gate's own rate comes from RateLevel.
        tight = RandomPlay(*level->Model, arguments.Runs, 2 * rating.MinimalTaps, 12345);
    }
    // The cast keeps the fraction, so 150 completions in 2000 runs give 0.075. Zero runs means the
    // tapper was skipped, and the test avoids dividing by zero.
    const double tightRate = tight.Runs > 0 ? static_cast<double>(tight.Solved) / tight.Runs : 0.0;

    // Entries are collected and printed by RunAnalyse as one array, so this branch must write
    // nothing to stdout itself. Rates stay fractions from 0 to 1 here, while the text line prints
    // percentages.
    if (arguments.Json) {
        nlohmann::ordered_json entry;
        entry["file"] = file.string();
        entry["name"] = level->Definition.Name;
        entry["solvable"] = rating.Solvable;
        entry["taps"] = rating.MinimalTaps;
        entry["shortest"] = rating.ShortestSolutions;
        entry["states"] = rating.StatesWithinMinimal;
        entry["reachable"] = rating.ReachableStates;
        entry["reachableComplete"] = rating.ReachableExhausted;
        entry["tappable"] = rating.Tappables;
        entry["random2x"] = tightRate;
        entry["random50"] = rating.RandomRate;
        entry["gates"] = {{"minimal", rating.MinimalGate},
                          {"random", rating.RandomGate},
                          {"randomApplies", rating.RandomGated},
                          {"visible", rating.VisibleGate},
                          {"firstTap", rating.FirstTapGate}};
        entry["problems"] = rating.Problems;
        json.push_back(std::move(entry));
        return rating.Passes();
    }

    // snprintf writes at most this many bytes, terminator included, so a very long path or name
    // shortens the line.
    char line[768];
    if (!rating.Solvable) {
        std::snprintf(line, sizeof line, "%-28s %-24s unsolvable within %d taps (%zu states)\n",
                      file.string().c_str(), level->Definition.Name.c_str(), arguments.MaxTaps,
                      rating.StatesWithinMinimal);
        std::cout << line;
    } else {
        // A plus sign marks a lower bound: the count of reachable states stopped before the level
        // was exhausted.
        const std::string reachable =
            std::to_string(rating.ReachableStates) + (rating.ReachableExhausted ? "" : "+");
        // Rates become percentages here, so 0.125 prints as 12.5%. "(teaches)" marks a level the
        // random gate does not apply to. The column widths line up the rows of many levels.
        std::snprintf(line, sizeof line,
                      "%-28s %-24s taps %2d  shortest %6zu  states %8zu  reachable %9s  tappable %2d  "
                      "random@2x %5.1f%%  random@50 %5.1f%%%s  minimal %s  random %s  visible %s  "
                      "first-tap %s\n",
                      file.string().c_str(), level->Definition.Name.c_str(), rating.MinimalTaps,
                      rating.ShortestSolutions, rating.StatesWithinMinimal, reachable.c_str(),
                      rating.Tappables, 100.0 * tightRate, 100.0 * rating.RandomRate,
                      rating.RandomGated ? "" : " (teaches)", Mark(rating.MinimalGate),
                      Mark(rating.RandomGate), Mark(rating.VisibleGate), Mark(rating.FirstTapGate));
        std::cout << line;
    }
    for (const std::string& problem : rating.Problems) {
        std::cout << "    " << problem << "\n";
    }
    return rating.Passes();
}

// Handles each path on its own and carries on after a failure, so one bad level does not hide the
// results of the rest. The return value is the process exit code.
int RunAnalyse(const AnalyseArguments& arguments) {
    bool ok = true;
    nlohmann::ordered_json json = nlohmann::ordered_json::array();
    for (const std::string& argument : arguments.Paths) {
        fs::path path(argument);
        // Without throwing: a link loop or an unreadable path goes on to the
        // readers, which say what is wrong with it.
        std::error_code error;
        // A folder stands for the catalogue inside it. When there is none, the test below fails
        // and the folder's own path goes to AnalyseLevel, which reports it.
        fs::path catalogue = fs::is_directory(path, error) ? path / "catalogue.json" : path;
        if (catalogue.filename() == "catalogue.json" && fs::is_regular_file(catalogue, error)) {
            CatalogueReadResult read = LoadCatalogue(catalogue);
            for (const FormatError& error : read.Errors) {
                std::cerr << "error: " << error.Message() << "\n";
            }
            // Without a catalogue there are no levels to walk; the failure is remembered for the
            // exit code and the next path gets its turn.
            if (!read.Catalogue) {
                ok = false;
                continue;
            }
            for (const CatalogueChapter& chapter : read.Catalogue->Chapters) {
                // Headings would break the JSON document on stdout, so they belong to the text
                // form alone.
                if (!arguments.Json) {
                    std::cout << chapter.Title << " - " << chapter.Subtitle << " (" << ToString(chapter.Biome)
                              << ")\n";
                }
                for (std::size_t i = 0; i < chapter.Levels.size(); ++i) {
                    // The call must stand left of `&&`. With `ok` first, short-circuiting would
                    // skip every level after the first failure.
                    ok = AnalyseLevel(chapter.Levels[i].Path, static_cast<int>(i), arguments, json) && ok;
                }
            }
        } else {
            ok = AnalyseLevel(path, -1, arguments, json) && ok;
        }
    }
    // Printed even when no level could be loaded, so a reader of the output still gets a valid
    // array, then an empty one.
    if (arguments.Json) {
        std::cout << json.dump(2) << "\n";
    }
    return ok ? 0 : 1;
}

} // namespace

// Starts from the defaults of GateOptions and changes CameraRun alone, and that only when a
// MainGame placement passes the test below. The check and generate commands call this too, so all
// three judge visibility by the same line of sight.
GateOptions ShippedGateOptions() {
    GateOptions options;
    // How far the level camera's line of sight runs sideways per unit of rise, from its placement.
    for (const Scripts::Camera::PlacementPose& pose : Scripts::Camera::AuthoredPlacements()) {
        if (pose.place == Scripts::Enums::CameraPlace::MainGame) {
            // dx and dz run from the camera to the point it looks at; dy is the camera's height
            // above that point.
            const float dx = pose.lookAt[0] - pose.position[0];
            const float dy = pose.position[1] - pose.lookAt[1];
            const float dz = pose.lookAt[2] - pose.position[2];
            // A single number can describe both axes only when the camera looks down along a
            // diagonal, so |dx| and |dz| must agree within 0.001 and dy must be positive. A camera
            // 6 away on both axes and 9 up gives 6 / 9, about 0.67.
            if (dy > 0.0f && std::abs(std::abs(dx) - std::abs(dz)) < 1e-3f) {
                options.CameraRun = std::abs(dx) / dy;
            }
        }
    }
    return options;
}

void AddAnalyseCommand(CLI::App& app, CommandContext& context) {
    CLI::App* command = app.add_subcommand(
        "analyse",
        "Rate levels and run the quality gates: shortest solution, states, random tapper, visibility");
    // The callback runs during parsing, after this function has returned. CLI11 keeps references
    // to the fields, and the callback's copy of the shared pointer keeps them alive until then.
    auto arguments = std::make_shared<AnalyseArguments>();
    command->add_option("paths", arguments->Paths, "Level files, catalogue.json files or folders")
        ->required();
    command->add_option("--runs", arguments->Runs, "Random tapping runs per level")
        ->check(CLI::Range(1, 1000000));
    command->add_option("--max-taps", arguments->MaxTaps, "Search no deeper than this many taps");
    command->add_flag("--json", arguments->Json, "Print the ratings as a JSON array");
    // The context is captured by reference and must outlive the parsing of the command line.
    command->callback([&context, arguments]() { context.ExitCode = RunAnalyse(*arguments); });
}

} // namespace Tolvane::LevelTools
