// Start-up: from starting the game's process to its first presented frame,
// against the bare program that opens the same window and draws the same
// kind of first frame with the same shaders (BareFirstFrame.cpp). Each
// iteration starts a fresh process under SDL's offscreen driver with the
// driver's shader cache off, and times it until the process has presented
// its first frame and exited (the game is asked to stop after its first
// frame); both sides pay the same exit.
//
// Cold: a fresh sound cache folder every start. Warm: the folder the
// previous start filled. "ratio" (in the game's rows) is the game's time over
// the bare program's, measured in the same run.

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

double Run(const std::vector<std::string>& command) {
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
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        std::abort();
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const auto end = std::chrono::steady_clock::now();
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return -1.0;
    }
    return std::chrono::duration<double>(end - start).count();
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

// Argument: 1 warm sound cache, 0 cold.
void BM_GameFirstFrame(benchmark::State& state) {
    const bool warm = state.range(0) != 0;
    const fs::path scratch = fs::temp_directory_path() / ("tolvane-startup-" + std::to_string(::getpid()));
    fs::remove_all(scratch);
    const fs::path cache = scratch / "cache";
    auto once = [&] {
        if (!warm) {
            fs::remove_all(cache);
        }
        return Run({TOLVANE_GAME, "--level", "2:9", "--seconds", "0.000001", "--data-dir",
                    (scratch / "save").string(), "--cache-dir", cache.string()});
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

} // namespace
