// The desktop runner of the game: parses the runner's own switches, builds the
// game scene and drives it either in a window or headless on a simulated clock.

#include "app/tolvane/ContentFolder.h"
#include "app/tolvane/RunExit.h"
#include "app/tolvane/Runner.h"
#include "engine/services/Files.h"
#include "game/data/DataController.h"
#include "game/main/GameRuntime.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace {

// Turns the command line into one run of the game and its exit code. Switches land in
// RunnerOptions, and main then splits them between GameOptions, which configure the runtime, and
// RunOptions, which steer the loop driving it. Whether the run is headless has to be settled
// first, because the sound card, the looks and the choice of loop depend on it. A malformed level
// returns 2, while exceptions from the runtime or its loop return 1 or kExitFolderInUse.
struct RunnerOptions {
    bool headless = false;
    double seconds = 0.0;
    std::string dataDir;
    std::string level;
    std::string screenshot;
    std::string audioOut;
    std::string contentDir;
    bool debug = false;
    std::string script;
    std::string trace;
    std::string cacheDir;
    std::string size;
};

// SDL's offscreen driver needs no display server, so it counts as a display and keeps the window
// loop usable. For other drivers it is enough that one of the two variables is set, even to an
// empty value.
bool HasDisplay() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver != nullptr && std::string(driver) == "offscreen") {
        return true;
    }
    return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}

// "C:L" with two non-negative decimal numbers.
std::optional<std::pair<int, int>> ParseLevel(const std::string& text) {
    const size_t colon = text.find(':');
    if (colon == std::string::npos) {
        return std::nullopt;
    }
    int chapter = -1;
    int level = -1;
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [p1, e1] = std::from_chars(begin, begin + colon, chapter);
    auto [p2, e2] = std::from_chars(begin + colon + 1, end, level);
    // Both numbers must use up their whole side of the colon: "0:2" gives (0, 2), while "1:" has
    // no digits, "0:2x" stops before the end and "1:2:3" stops at the second colon. from_chars
    // accepts a minus sign and reports overflow as an error, hence the sign checks beside the
    // error checks.
    if (e1 != std::errc() || e2 != std::errc() || p1 != begin + colon || p2 != end || chapter < 0 ||
        level < 0) {
        return std::nullopt;
    }
    return std::make_pair(chapter, level);
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Tolvane - a 3D block puzzle"};
    RunnerOptions options;
    app.add_flag("--headless", options.headless, "Run without a window on a simulated clock");
    app.add_option("--seconds", options.seconds, "Stop after this many seconds of game time (at most 86400)")
        ->check(Tolvane::App::RunSecondsValidator());
    app.add_option("--data-dir", options.dataDir, "Folder of the save file (default: $XDG_DATA_HOME/tolvane)")
        ->check(Tolvane::App::NonEmptyFolderValidator());
    app.add_option("--level", options.level, "Start straight into chapter C, level L (zero-based), e.g. 0:2");
    app.add_option("--screenshot", options.screenshot, "Write the last rendered frame to this PNG file");
    app.add_option("--audio-out", options.audioOut, "Write the mixed sound of the run to this WAV file");
    app.add_option("--content-dir", options.contentDir,
                   "Folder of the authored content (default: the installed game's, or the source tree's "
                   "for a build)");
    app.add_option("--script", options.script, "Drive the game from this script file (runs headless)");
    app.add_option("--trace", options.trace, "Write what the run did, as JSON lines, to this file");
    app.add_flag("--debug", options.debug, "Offer the developer's debug console (the ` key or F1 opens it)");
    app.add_option("--cache-dir", options.cacheDir,
                   "Folder of the generated sounds kept between runs (default: $XDG_CACHE_HOME/tolvane)");
    app.add_option("--size", options.size,
                   "Window size WxH in points, also the size of headless pictures (default 540x960)")
        ->check(Tolvane::App::WindowSizeValidator());
    // The macro returns from main by itself on a parse error or --help, so everything below sees
    // only values that passed their validators.
    CLI11_PARSE(app, argc, argv);

    Tolvane::Scripts::Main::GameOptions gameOptions;
    gameOptions.dataDir = options.dataDir;
    Tolvane::App::ContentPlaces places;
    places.executable = Tolvane::App::RunningExecutable(argc > 0 ? argv[0] : nullptr);
    places.buildBinFolder = TOLVANE_BUILD_BIN_DIR;
    places.sourceContent = TOLVANE_BUILD_CONTENT_DIR;
    places.installedData = TOLVANE_INSTALLED_DATA_DIR;
    gameOptions.contentDir = Tolvane::App::ResolveContentFolder(options.contentDir, places);
    gameOptions.debugging = options.debug;
    if (!options.level.empty()) {
        gameOptions.startLevel = ParseLevel(options.level);
        if (!gameOptions.startLevel) {
            std::cerr << "tolvane: --level expects C:L with zero-based numbers, e.g. 0:2\n";
            return 2;
        }
    }

    // A script forces a headless run even without --headless.
    bool headless = options.headless || !options.script.empty();
    if (!headless && !HasDisplay()) {
        std::cout << "tolvane: no display found; running the headless demo instead\n";
        headless = true;
    }
    gameOptions.headless = headless;
    gameOptions.audioOut = options.audioOut;
    // This has its own try block so that a failure here costs only the cache and the run goes on.
    // An empty switch is passed as nullopt, not as an empty path.
    try {
        gameOptions.soundCacheDir = Tolvane::Engine::ResolveCacheFolder(
            "tolvane",
            options.cacheDir.empty() ? std::nullopt : std::optional<std::filesystem::path>(options.cacheDir));
    } catch (const std::exception& e) {
        // No home folder: the sounds are made on every run.
        std::cerr << "tolvane: no cache folder (" << e.what() << ")\n";
    }
    gameOptions.sound = true;
    // Sound stays on in headless runs too, but only a window run asks for the sound card.
    gameOptions.soundCard = !headless;
    // A plain headless run goes without looks; asking for a screenshot or a script turns them on
    // again.
    gameOptions.looks = !headless || !options.screenshot.empty() || !options.script.empty();
    gameOptions.stateMachine = true;
    Tolvane::App::RunOptions runOptions;
    runOptions.seconds = options.seconds;
    runOptions.screenshot = options.screenshot;
    runOptions.script = options.script;
    runOptions.trace = options.trace;
    if (!options.size.empty()) {
        // Dereferenced unchecked because WindowSizeValidator has already passed the text. Without
        // the switch, the defaults of RunOptions stand.
        const auto size = Tolvane::App::ParseWindowSize(options.size);
        runOptions.width = size->width;
        runOptions.height = size->height;
    }

    try {
        Tolvane::Scripts::Main::GameRuntime runtime(gameOptions);
        runtime.LoadCatalogue();
        runtime.Boot();
        if (gameOptions.startLevel) {
            runtime.BootIntoLevel(gameOptions.startLevel->first, gameOptions.startLevel->second);
        }
        const int code = headless ? Tolvane::App::RunHeadless(runtime, runOptions)
                                  : Tolvane::App::RunWindow(runtime, runOptions);
        // The runtime is still alive during this call, as it is destroyed only when the try block
        // is left.
        return Tolvane::App::FinishRun(runtime, code, std::cerr);
    } catch (const Tolvane::Scripts::Controllers::Data::DataFolderInUseError& e) {
        std::cerr << "tolvane: " << e.what() << "\n";
        return Tolvane::App::kExitFolderInUse;
    } catch (const std::exception& e) {
        std::cerr << "tolvane: " << e.what() << "\n";
        return 1;
    }
}
