// Cost of one tween-engine update with many live tweens. Every tween loops
// forever so that the set stays the same size while it is measured.

#include "engine/core/Scene.h"
#include "engine/tween/TweenEngine.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

using namespace Tolvane::Engine;
using namespace Tolvane::Engine::Tweening;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Float tweens through getter/setter, each with its own target token.
void BM_UpdateFloatTweens(benchmark::State& state) {
    const auto count = static_cast<size_t>(state.range(0));
    TweenEngine engine;
    std::vector<float> values(count, 0.0f);
    std::vector<LifeTokenPtr> lives(count);
    for (size_t i = 0; i < count; ++i) {
        lives[i] = MakeLifeToken();
        float* value = &values[i];
        engine
            .To<float>([value] { return *value; }, [value](float v) { *value = v; }, 1.0f, 0.5f + 0.001f * i)
            .SetLoops(-1, LoopType::Yoyo)
            .SetTarget({value, lives[i]});
    }
    engine.Update(kFrame, kFrame); // start them all
    for (auto _ : state) {
        engine.Update(kFrame, kFrame);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(count));
}
BENCHMARK(BM_UpdateFloatTweens)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Float tweens that also carry an OnUpdate callback (value tweens of labels).
void BM_UpdateFloatTweensWithOnUpdate(benchmark::State& state) {
    const auto count = static_cast<size_t>(state.range(0));
    TweenEngine engine;
    std::vector<float> values(count, 0.0f);
    int updates = 0;
    for (size_t i = 0; i < count; ++i) {
        float* value = &values[i];
        engine.Value(0.0f, 1.0f, 0.5f + 0.001f * i, [value](float v) { *value = v; })
            .SetLoops(-1)
            .OnUpdate([&updates] { ++updates; });
    }
    engine.Update(kFrame, kFrame);
    for (auto _ : state) {
        engine.Update(kFrame, kFrame);
    }
    benchmark::DoNotOptimize(updates);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(count));
}
BENCHMARK(BM_UpdateFloatTweensWithOnUpdate)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Local moves of real scene objects' transforms (Vector3, default ease).
void BM_UpdateTransformMoves(benchmark::State& state) {
    const auto count = static_cast<size_t>(state.range(0));
    Scene scene;
    TweenEngine engine;
    for (size_t i = 0; i < count; ++i) {
        Transform& t = scene.CreateObject("o").GetTransform();
        engine.LocalMove(t, Vector3(1.0f, 2.0f, 3.0f), 1.0f + 0.0001f * i).SetLoops(-1, LoopType::Yoyo);
    }
    engine.Update(kFrame, kFrame);
    for (auto _ : state) {
        engine.Update(kFrame, kFrame);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(count));
}
BENCHMARK(BM_UpdateTransformMoves)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Sequences of three nested tweens and a callback each.
void BM_UpdateSequences(benchmark::State& state) {
    const auto count = static_cast<size_t>(state.range(0));
    TweenEngine engine;
    std::vector<float> values(count * 2, 0.0f);
    int calls = 0;
    for (size_t i = 0; i < count; ++i) {
        float* a = &values[2 * i];
        float* b = &values[2 * i + 1];
        engine.CreateSequence()
            .Append(engine.To<float>([a] { return *a; }, [a](float v) { *a = v; }, 1.0f, 0.3f))
            .Join(engine.To<float>([b] { return *b; }, [b](float v) { *b = v; }, 2.0f, 0.4f))
            .Append(engine.To<float>([a] { return *a; }, [a](float v) { *a = v; }, 0.0f, 0.3f))
            .AppendCallback([&calls] { ++calls; })
            .SetLoops(-1);
    }
    engine.Update(kFrame, kFrame);
    for (auto _ : state) {
        engine.Update(kFrame, kFrame);
    }
    benchmark::DoNotOptimize(calls);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(count));
}
BENCHMARK(BM_UpdateSequences)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Making, starting and finishing short tweens: the churn of a busy screen.
void BM_CreateAndFinishTweens(benchmark::State& state) {
    const auto count = static_cast<size_t>(state.range(0));
    TweenEngine engine;
    std::vector<float> values(count, 0.0f);
    for (auto _ : state) {
        for (size_t i = 0; i < count; ++i) {
            float* value = &values[i];
            engine.To<float>([value] { return *value; }, [value](float v) { *value = v; }, 1.0f, 0.0f);
        }
        engine.Update(kFrame, kFrame); // starts and completes every one
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(count));
}
BENCHMARK(BM_CreateAndFinishTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
