// What a particle emitter costs per frame.
//
// Emitter: a looping emitter holding N live particles (it emits as many as
// die), stepped by one 60 Hz frame, collected into the draw list by the scene
// renderer and turned into camera-facing quads, as a frame does on the CPU.
// Static quads: the same N quads, made once, only turned into camera-facing
// quads: what drawing them costs without an emitter behind them.
// The two *Gl cases run the same frames through the GL ES renderer (software
// GL under SDL_VIDEODRIVER=offscreen, so they include rasterising).

#include "engine/core/Scene.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform_sdl/SdlPlatform.h"
#include "engine/render/gles/GlesRenderer.h"
#include "engine/scene_render/SceneRenderer.h"

#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {

using namespace Tolvane::Engine;
using namespace Tolvane::Engine::Render;

const bool kEnvironment = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    return true;
}();

constexpr float kFrame = 1.0f / 60.0f;

Camera View(glm::ivec2 size) {
    Camera c;
    c.view = LookAtLH({0, 3, -8}, {0, 1, 0});
    c.projection =
        PerspectiveLH(45.0f, static_cast<float>(size.x) / static_cast<float>(size.y), 0.3f, 100.0f);
    return c;
}

// A scene with one emitter that keeps `count` particles alive: each lives
// 2 s and it emits count / 2 a second.
struct Fountain {
    Scene scene;
    ParticleSystem& emitter = scene.CreateObject("Fountain").AddComponent<ParticleSystem>();

    explicit Fountain(int count) {
        ParticleSettings& s = emitter.Settings;
        s.looping = true;
        s.duration = 5.0f;
        s.maxParticles = count;
        s.rateOverTime = static_cast<float>(count) / 2.0f;
        s.startLifetime = {2.0f, 2.0f};
        s.startSpeed = {1.5f, 3.0f};
        s.startSize = {0.05f, 0.12f};
        s.startRotation = {0.0f, 360.0f};
        s.angularVelocity = {-90.0f, 90.0f};
        s.gravityModifier = 0.3f;
        s.drag = 0.2f;
        s.startColor = {{1, 0.8f, 0.3f, 1}, {1, 1, 1, 1}};
        s.sizeOverLifetime = {{{0.0f, 0.2f}, {0.2f, 1.0f}, {1.0f, 0.0f}}};
        s.colorOverLifetime = {{{0.0f, {1, 1, 1, 1}}, {1.0f, {1, 1, 1, 0}}}};
        s.space = ParticleSpace::World;
        emitter.Material = std::make_shared<Material>(ShaderKind::Unlit);
        emitter.Material->SetBlend(BlendMode::Additive);
        emitter.Play();
        for (int i = 0; i < 150; ++i) { // 2.5 s: full
            emitter.Simulate(kFrame);
        }
    }
};

void BM_EmitterFrame(benchmark::State& state) {
    Fountain fountain(static_cast<int>(state.range(0)));
    const Camera camera = View({360, 640});
    DrawList list;
    Mesh mesh;
    for (auto _ : state) {
        fountain.emitter.Simulate(kFrame);
        SceneRenderer::Collect(fountain.scene, list);
        BuildParticleQuads(*list.Particles()[0].quads, camera.view, mesh);
        benchmark::DoNotOptimize(mesh.Positions().data());
    }
    state.counters["particles"] = static_cast<double>(fountain.emitter.ParticleCount());
}
BENCHMARK(BM_EmitterFrame)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_StaticQuadsFrame(benchmark::State& state) {
    Fountain fountain(static_cast<int>(state.range(0)));
    const std::vector<ParticleQuad> quads = fountain.emitter.BuildQuads();
    const Camera camera = View({360, 640});
    DrawList list;
    Mesh mesh;
    for (auto _ : state) {
        list.Clear();
        list.AddParticles({&quads, fountain.emitter.Material.get(), 0, 0, {}});
        BuildParticleQuads(*list.Particles()[0].quads, camera.view, mesh);
        benchmark::DoNotOptimize(mesh.Positions().data());
    }
    state.counters["particles"] = static_cast<double>(quads.size());
}
BENCHMARK(BM_StaticQuadsFrame)->Arg(2000)->Unit(benchmark::kMicrosecond);

SdlPlatformOptions Window() {
    SdlPlatformOptions o;
    o.hidden = true;
    o.vsync = false;
    o.width = 360;
    o.height = 640;
    return o;
}

void BM_EmitterFrameGl(benchmark::State& state) {
    SdlPlatform platform(Window());
    GlesRenderer renderer;
    Fountain fountain(static_cast<int>(state.range(0)));
    const Camera camera = View(platform.DrawableSize());
    DrawList list;
    for (auto _ : state) {
        fountain.emitter.Simulate(kFrame);
        SceneRenderer::Collect(fountain.scene, list);
        renderer.BeginFrame(platform.DrawableSize());
        renderer.Render(camera, list, {});
        renderer.EndFrame();
        renderer.Finish();
    }
}
BENCHMARK(BM_EmitterFrameGl)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_StaticQuadsFrameGl(benchmark::State& state) {
    SdlPlatform platform(Window());
    GlesRenderer renderer;
    Fountain fountain(static_cast<int>(state.range(0)));
    const std::vector<ParticleQuad> quads = fountain.emitter.BuildQuads();
    const Camera camera = View(platform.DrawableSize());
    DrawList list;
    for (auto _ : state) {
        list.Clear();
        list.AddParticles({&quads, fountain.emitter.Material.get(), 0, 0, {}});
        renderer.BeginFrame(platform.DrawableSize());
        renderer.Render(camera, list, {});
        renderer.EndFrame();
        renderer.Finish();
    }
}
BENCHMARK(BM_StaticQuadsFrameGl)->Arg(2000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
