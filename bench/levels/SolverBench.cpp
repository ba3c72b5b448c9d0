// Speed of the solver: settled states found per second by the breadth-first search, and taps played
// out per second, on the shipped levels and on a large synthetic state space.
#include "game/levels/format/LevelReader.h"
#include "game/levels/solver/Solver.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

using namespace Tolvane::Scripts::Levels;

const std::string kLevels = TOLVANE_LEVELS_DIR;

// Searches every state up to the level's solution depth (counting all shortest solutions), so the
// work does not depend on where in the last layer the first solution happens to be found.
void SolveLevel(benchmark::State& state, const std::string& file) {
    LevelDefinition level = ReadLevelFile(kLevels + "/" + file);
    RulesModel model(level);
    SolveOptions options;
    options.StopAtFirstSolution = false;
    std::size_t explored = 0;
    std::size_t transitions = 0;
    for (auto _ : state) {
        SolveResult result = Solve(model, options);
        benchmark::DoNotOptimize(result.Taps.data());
        explored += result.Explored;
        transitions += result.Transitions;
    }
    state.counters["states/s"] =
        benchmark::Counter(static_cast<double>(explored), benchmark::Counter::kIsRate);
    state.counters["taps/s"] =
        benchmark::Counter(static_cast<double>(transitions), benchmark::Counter::kIsRate);
}

BENCHMARK_CAPTURE(SolveLevel, c1_l10, std::string("c1/l10.json"));
BENCHMARK_CAPTURE(SolveLevel, c2_l09, std::string("c2/l09.json"));
BENCHMARK_CAPTURE(SolveLevel, c2_l10, std::string("c2/l10.json"));
BENCHMARK_CAPTURE(SolveLevel, c3_l08, std::string("c3/l08.json"));
BENCHMARK_CAPTURE(SolveLevel, c3_l10, std::string("c3/l10.json"));

// Twenty blocks that each shuttle between two cells under a pair of opposed pistons: 2^20 states,
// 40 taps from each, a target nothing can reach. Searched up to a state limit.
std::string TogglesLevel() {
    std::string objects = R"({ "kind": "TargetObject", "row": 0, "column": 4 })";
    for (int row = 0; row < 10; ++row) {
        for (int column : {0, 5}) {
            auto add = [&](const std::string& kind, int c, const std::string& side) {
                objects += R"(, { "kind": ")" + kind + R"(", "row": )" + std::to_string(row) +
                           R"(, "column": )" + std::to_string(c) + R"(, "side": ")" + side +
                           R"(", "rotatable": false })";
            };
            add("PistonObject", column, "Right");
            add("StoneObject", column + 1, "Forward");
            add("PistonObject", column + 3, "Left");
        }
    }
    return R"({ "format": 1, "name": "Toggles", "biome": "Plains", "layers": [ { "size": 10, "objects": [ )" +
           objects + R"( ] }, { "size": 10, "fill": "StoneObject" } ] })";
}

void SolveToggles(benchmark::State& state) {
    LevelReadResult read = ParseLevel(TogglesLevel(), "toggles.json");
    if (!read.Level) {
        state.SkipWithError(read.Errors.front().Message().c_str());
        return;
    }
    RulesModel model(*read.Level);
    SolveOptions options;
    options.MaxStates = static_cast<std::size_t>(state.range(0));
    std::size_t explored = 0;
    std::size_t transitions = 0;
    for (auto _ : state) {
        SolveResult result = Solve(model, options);
        explored += result.Explored;
        transitions += result.Transitions;
    }
    state.counters["states/s"] =
        benchmark::Counter(static_cast<double>(explored), benchmark::Counter::kIsRate);
    state.counters["taps/s"] =
        benchmark::Counter(static_cast<double>(transitions), benchmark::Counter::kIsRate);
}
BENCHMARK(SolveToggles)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// One tap played out, from the start of the largest level.
void TapOnce(benchmark::State& state) {
    RulesModel model(ReadLevelFile(kLevels + "/c3/l10.json"));
    std::vector<int> taps;
    model.TapCandidates(model.InitialState(), taps);
    auto work = std::make_unique<ModelState>();
    std::size_t i = 0;
    for (auto _ : state) {
        model.CopyState(*work, model.InitialState());
        benchmark::DoNotOptimize(model.TapObject(*work, taps[i++ % taps.size()]));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(TapOnce);

} // namespace
