// `play FILE --taps "L:R:C,…" [--json]`: runs a level in the real headless
// game. It waits until the level has appeared and its timer runs, then applies
// each tap once everything has settled, and runs until settled again.

#include "app/tolvane-levels/Commands.h"
#include "engine/core/EnumInfo.h"
#include "game/levels/format/LevelReader.h"
#include "game/main/LevelPlayer.h"

#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>

namespace Tolvane::LevelTools {

namespace {

struct PlayArguments {
    std::string File;
    std::string Taps;
    bool Json = false;
};

// Returns 0 for every run that was played and settled, even when the level is not complete at the
// end; completion is told only by the output. Unreadable levels, malformed taps and a level that
// does not come to rest give 1.
int RunPlay(const PlayArguments& arguments) {
    const auto read = Scripts::Levels::LoadLevel(arguments.File);
    if (!read.Level) {
        for (const auto& error : read.Errors) {
            std::cerr << "error: " << error.Message() << "\n";
        }
        return 1;
    }
    std::vector<Scripts::Levels::TapPosition> taps;
    // With no taps the parser is skipped and the run reports the level as it stands once it first
    // settles.
    if (!arguments.Taps.empty()) {
        auto parsed = Scripts::Levels::ParseTapList(arguments.Taps);
        if (!parsed) {
            std::cerr << "error: --taps expects L:R:C entries separated by commas, got \"" << arguments.Taps
                      << "\"\n";
            return 1;
        }
        taps = *parsed;
    }

    Scripts::Main::LevelPlayer player(*read.Level);
    // The order matters: Settle runs only once WaitUntilPlaying has succeeded, and no tap is sent
    // before both have.
    if (!player.WaitUntilPlaying() || !player.Settle()) {
        std::cerr << "error: " << arguments.File << ": the level never appeared and settled\n";
        return 1;
    }
    nlohmann::ordered_json played = nlohmann::ordered_json::array();
    bool settled = true;
    for (const auto& tap : taps) {
        // IsComplete is asked first, so a finished level gets no more taps. Those left over are
        // still listed, with applied false: if the second of four taps completes the level,
        // entries three and four read as not applied.
        const bool applied = !player.IsComplete() && player.Tap(tap);
        played.push_back({{"tap", Scripts::Levels::ToString(tap)}, {"applied", applied}});
        // Runs after refused taps too. When it fails, the tap just made is already in the list,
        // while the taps after it are neither sent nor listed.
        if (!player.Settle()) {
            settled = false;
            break;
        }
    }

    // Read after the last Settle, so this is the end state of the run; only the JSON output shows
    // it.
    nlohmann::ordered_json objects = nlohmann::ordered_json::array();
    for (const auto& o : player.Objects()) {
        objects.push_back({{"kind", o.Kind},
                           {"layer", o.Layer},
                           {"row", o.Row},
                           {"column", o.Column},
                           {"side", Engine::EnumName(o.Side)},
                           {"active", o.Active}});
    }
    if (arguments.Json) {
        nlohmann::ordered_json out;
        out["complete"] = player.IsComplete();
        out["completedTargets"] = player.CompletedTargets();
        out["targets"] = player.Targets();
        out["taps"] = played;
        out["objects"] = objects;
        std::cout << out.dump() << "\n";
    } else {
        for (const auto& entry : played) {
            std::cout << entry["tap"].get<std::string>()
                      << (entry["applied"].get<bool>() ? "" : " (not applied)") << "\n";
        }
        std::cout << (player.IsComplete() ? "complete" : "not complete") << ": " << player.CompletedTargets()
                  << " of " << player.Targets() << " targets\n";
    }
    // Checked after printing, so the state reached is still on standard output while the exit code
    // tells of the failure.
    if (!settled) {
        std::cerr << "error: " << arguments.File << ": the level did not settle after a tap\n";
        return 1;
    }
    return 0;
}

} // namespace

void AddPlayCommand(CLI::App& app, CommandContext& context) {
    CLI::App* command =
        app.add_subcommand("play", "Play a level in the real headless game with a tap sequence");
    // CLI11 writes the parsed values into these fields after this function has returned, so they
    // live on the heap; the callback's copy of the pointer keeps them alive.
    auto arguments = std::make_shared<PlayArguments>();
    command->add_option("file", arguments->File, "Level file")->required();
    command->add_option("--taps", arguments->Taps, "Taps as L:R:C, separated by commas");
    command->add_flag("--json", arguments->Json, "Print the result as JSON");
    command->callback([&context, arguments]() { context.ExitCode = RunPlay(*arguments); });
}

} // namespace Tolvane::LevelTools
