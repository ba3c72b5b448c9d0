// Costs of the frame loop's own machinery: resuming routines and running one
// headless frame of the game with nothing going on.

#include "engine/core/Scene.h"
#include "engine/platform/HeadlessPlatform.h"
#include "game/main/GameRuntime.h"

#include <benchmark/benchmark.h>

using namespace Tolvane::Engine;

namespace {

// Ticker's two endless routines, one resuming each frame and one sleeping between ticks, give the
// first benchmark its load, while the second steps a booted game whose setup stays outside the
// timed loop.
class Ticker : public Component {
public:
    Routine EveryFrame() {
        while (true) {
            ++ticks;
            co_await NextFrame{};
        }
    }
    Routine Waiting() {
        while (true) {
            // At the benchmark's 1/60 s step, 0.05 s is about three frames, so most frames only
            // check this wait.
            co_await WaitSeconds{0.05};
            ++ticks;
        }
    }
    long ticks = 0;
};

void BM_RoutineResume(benchmark::State& state) {
    Scene scene;
    auto& ticker = scene.CreateObject("ticker").AddComponent<Ticker>();
    for (int i = 0; i < state.range(0); ++i) {
        ticker.StartRoutine(i % 2 == 0 ? ticker.EveryFrame() : ticker.Waiting());
    }
    for (auto _ : state) {
        scene.RunFrame(1.0f / 60.0f);
    }
    // An item is one live routine for one frame, resumed or not: Arg(100) starts 50 of each kind
    // and counts 100 per frame.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    benchmark::DoNotOptimize(ticker.ticks);
}
BENCHMARK(BM_RoutineResume)->Arg(100)->Arg(1000);

void BM_EmptyGameFrame(benchmark::State& state) {
    Tolvane::Scripts::Main::GameOptions options;
    options.dataDir = "/tmp/tolvane-bench-empty-frame";
    Tolvane::Scripts::Main::GameRuntime runtime(options);
    runtime.Logger().SetEcho(false);
    runtime.Boot();
    HeadlessPlatform platform(runtime.Scene());
    for (auto _ : state) {
        platform.StepFrame();
    }
}
BENCHMARK(BM_EmptyGameFrame);

} // namespace
