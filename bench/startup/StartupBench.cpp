// Start-up: from starting the game's process to its first presented frame,
// against the bare program that opens the same window and draws the same
// kind of first frame with the same shaders (BareFirstFrame.cpp). Each
// iteration starts a fresh process under SDL's offscreen driver with the
// driver's shader cache off, and times it until the process has presented
// its first frame and exited (the game is asked to stop after its first
// frame); both sides pay the same exit.
//
// Cold: a fresh sound cache folder every start and the driver's shader cache
// off. Warm: both caches in folders the previous start filled. "ratio" (in the game's rows) is the game's
// time over the bare program's, measured in the same run.
//
// Peak memory: the largest resident size (the kernel's count, from wait4) of
// the game playing the largest level for a while, in its window and
// headless, cold and warm, over the bare program's; "bareMB" is the floor
// with the game's 4 samples, "bare1MB" with a single-sampled window.

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Outcome {
    double seconds = -1.0; // negative: the program failed
    double peakMegabytes = 0.0;
};

// Runs `command` to its end; `extraEnvironment` ("NAME=value") is added to
// (and overrides) this process's environment.
Outcome Spawn(const std::vector<std::string>& command,
              const std::vector<std::string>& extraEnvironment = {}) {
    std::vector<char*> envp;
    for (const std::string& entry : extraEnvironment) {
        envp.push_back(const_cast<char*>(entry.c_str()));
    }
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        const bool overridden =
            std::any_of(extraEnvironment.begin(), extraEnvironment.end(), [&](const std::string& e) {
                return text.substr(0, text.find('=') + 1) == std::string_view(e).substr(0, e.find('=') + 1);
            });
        if (!overridden) {
            envp.push_back(*entry);
        }
    }
    envp.push_back(nullptr);
    std::vector<char*> argv;
    for (const std::string& arg : command) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
        std::abort();
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    posix_spawn_file_actions_destroy(&actions);
    Outcome outcome;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        outcome.seconds = std::chrono::duration<double>(end - start).count();
        outcome.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
    }
    return outcome;
}

double Run(const std::vector<std::string>& command, const std::vector<std::string>& extraEnvironment = {}) {
    return Spawn(command, extraEnvironment).seconds;
}

const bool kEnvironment = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    return true;
}();

double g_bareSeconds = 0.0;

double BareOnce() {
    return Run({TOLVANE_BARE_FIRST_FRAME});
}

void BM_BareFirstFrame(benchmark::State& state) {
    double total = 0.0;
    for (auto _ : state) {
        const double seconds = BareOnce();
        if (seconds < 0.0) {
            state.SkipWithError("the bare program failed");
            return;
        }
        state.SetIterationTime(seconds);
        total += seconds;
    }
    g_bareSeconds = total / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BareFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

// Argument: 1 warm caches (the game's sounds and the driver's compiled
// shaders, both in folders the previous start filled), 0 cold (neither).
void BM_GameFirstFrame(benchmark::State& state) {
    const bool warm = state.range(0) != 0;
    const fs::path scratch = fs::temp_directory_path() / ("tolvane-startup-" + std::to_string(::getpid()));
    fs::remove_all(scratch);
    const fs::path cache = scratch / "cache";
    std::vector<std::string> environment;
    if (warm) {
        environment = {"MESA_SHADER_CACHE_DISABLE=false",
                       "MESA_SHADER_CACHE_DIR=" + (scratch / "shaders").string()};
    }
    auto once = [&] {
        if (!warm) {
            fs::remove_all(cache);
        }
        return Run({TOLVANE_GAME, "--level", "2:9", "--seconds", "0.000001", "--data-dir",
                    (scratch / "save").string(), "--cache-dir", cache.string()},
                   environment);
    };
    if (warm && once() < 0.0) {
        state.SkipWithError("the game failed");
        return;
    }
    double total = 0.0;
    for (auto _ : state) {
        const double seconds = once();
        if (seconds < 0.0) {
            state.SkipWithError("the game failed");
            break;
        }
        state.SetIterationTime(seconds);
        total += seconds;
    }
    fs::remove_all(scratch);
    if (g_bareSeconds <= 0.0) {
        for (int i = 0; i < 5; ++i) {
            g_bareSeconds += BareOnce() / 5.0;
        }
    }
    state.counters["ratio"] = total / static_cast<double>(state.iterations()) / g_bareSeconds;
}
BENCHMARK(BM_GameFirstFrame)
    ->ArgName("warm")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10);

// Arguments: window (1) or headless (0); warm sound cache (1) or cold (0).
// The window plays 10 s of real time, headless 60 s of game time.
void BM_PeakMemory(benchmark::State& state) {
    const bool window = state.range(0) != 0;
    const bool warm = state.range(1) != 0;
    const fs::path scratch = fs::temp_directory_path() / ("tolvane-memory-" + std::to_string(::getpid()));
    fs::remove_all(scratch);
    const fs::path cache = scratch / "cache";
    std::vector<std::string> game{
        TOLVANE_GAME,  "--level",     "2:9", "--data-dir", (scratch / "save").string(),
        "--cache-dir", cache.string()};
    if (window) {
        game.insert(game.end(), {"--seconds", "10"});
    } else {
        game.insert(game.end(), {"--headless", "--seconds", "60"});
    }
    if (warm && Spawn(game).seconds < 0.0) {
        state.SkipWithError("the game failed");
        return;
    }
    double peak = 0.0;
    double bare = 0.0;
    double bareSingle = 0.0;
    for (auto _ : state) {
        if (!warm) {
            fs::remove_all(cache);
        }
        const Outcome played = Spawn(game);
        const Outcome floor = Spawn({TOLVANE_BARE_FIRST_FRAME});
        const Outcome floorSingle = Spawn({TOLVANE_BARE_FIRST_FRAME, "0"});
        if (played.seconds < 0.0 || floor.seconds < 0.0 || floorSingle.seconds < 0.0) {
            state.SkipWithError("a program failed");
            break;
        }
        state.SetIterationTime(played.seconds);
        peak = std::max(peak, played.peakMegabytes);
        bare = std::max(bare, floor.peakMegabytes);
        bareSingle = std::max(bareSingle, floorSingle.peakMegabytes);
    }
    fs::remove_all(scratch);
    state.counters["peakMB"] = peak;
    state.counters["bareMB"] = bare;
    state.counters["bare1MB"] = bareSingle;
    state.counters["ratio"] = bare > 0.0 ? peak / bare : 0.0;
}
BENCHMARK(BM_PeakMemory)
    ->ArgNames({"window", "warm"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(2);

} // namespace
