// Cost of a frame with many animators, each playing a looping clip on its own object.

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Clip.h"
#include "engine/core/Scene.h"

#include <benchmark/benchmark.h>
#include <memory>

using namespace Tolvane::Engine;
using namespace Tolvane::Engine::Anim;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A bobbing idle: position and scale keyed over one second, a colour through a
// setter, and a footstep event, on the animated object and one child.
std::shared_ptr<AnimatorController> IdleGraph(Color& sink) {
    auto clip = std::make_shared<Clip>("Idle", true);
    clip->AddPositionTrack().AddKey(0.0f, {0, 0, 0}).AddKey(0.5f, {0, 0.2f, 0}).AddKey(1.0f, {0, 0, 0});
    clip->AddScaleTrack("Body")
        .AddKey(0.0f, {1, 1, 1})
        .AddKey(0.5f, {1.1f, 0.9f, 1.1f})
        .AddKey(1.0f, {1, 1, 1});
    clip->AddColorTrack("Body", [&sink](SceneObject&, Color c) { sink = c; })
        .AddKey(0.0f, Color::White())
        .AddKey(1.0f, Color::Black());
    clip->AddEvent(0.5f, "Step");
    auto controller = std::make_shared<AnimatorController>();
    controller->SetCycleOffsetParameter(controller->AddNode("Idle", clip), "AnimationOffset");
    const int walk = controller->AddNode("Walk");
    controller->AddTransition(0, walk).When("Walk");
    controller->AddTransition(walk, 0).When("Idle");
    return controller;
}

void BM_AnimatorsPerFrame(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    Scene scene;
    Color sink;
    auto controller = IdleGraph(sink);
    int events = 0;
    for (int i = 0; i < count; ++i) {
        SceneObject& object = scene.CreateObject("Figure");
        scene.CreateObject("Body", &object);
        Animator& animator = object.AddComponent<Animator>();
        animator.SetController(controller);
        animator.SetFloat("AnimationOffset", static_cast<float>(i) / static_cast<float>(count));
        animator.OnAnimationEvent.Subscribe([&events](std::string_view) { ++events; });
    }
    scene.RunFrame(kFrame); // every animator enters its node
    for (auto _ : state) {
        scene.RunFrame(kFrame);
    }
    benchmark::DoNotOptimize(sink);
    benchmark::DoNotOptimize(events);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_AnimatorsPerFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
