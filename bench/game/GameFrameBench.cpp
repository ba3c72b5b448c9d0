// One frame of the game on its largest shipped level: the whole frame loop
// (grid, tweens, routines, camera), the scene walk into a draw list and the
// draw, against a bare loop that only draws the same list with the same GL
// calls, and the logic alone (no drawing). Runs under SDL's offscreen driver.

#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform_sdl/SdlPlatform.h"
#include "engine/render/gles/GlesRenderer.h"
#include "game/levels/format/LevelReader.h"
#include "game/main/GameView.h"
#include "game/main/LevelPlayer.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>

using namespace Tolvane;

namespace {

// c3/l10 "The Deep Freeze": 6 × 6 × 4, the largest level.
Scripts::Levels::LevelDefinition LargestLevel() {
    return Scripts::Levels::ReadLevelFile(std::filesystem::path(TOLVANE_CONTENT_DIR) / "levels" / "c3" /
                                          "l10.json");
}

struct Fixture {
    std::unique_ptr<Engine::SdlPlatform> window;
    std::unique_ptr<Engine::Render::GlesRenderer> renderer;
    std::unique_ptr<Scripts::Main::LevelPlayer> player;
    std::unique_ptr<Scripts::Main::GameView> view;

    explicit Fixture(bool draw) {
        Scripts::Main::GameOptions options;
        options.looks = true;
        player = std::make_unique<Scripts::Main::LevelPlayer>(LargestLevel(), options);
        view = std::make_unique<Scripts::Main::GameView>(player->Runtime());
        view->SetScreenSize({540, 960});
        player->WaitUntilPlaying();
        player->Settle();
        if (draw) {
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            Engine::SdlPlatformOptions windowOptions;
            windowOptions.hidden = true;
            windowOptions.vsync = false;
            window = std::make_unique<Engine::SdlPlatform>(windowOptions);
            renderer = std::make_unique<Engine::Render::GlesRenderer>();
            view->SetScreenSize(window->DrawableSize());
            view->Render(*renderer); // first draw compiles shaders and uploads meshes
        }
    }
};

void BM_GameFrameLogic(benchmark::State& state) {
    Fixture f(false);
    for (auto _ : state) {
        f.player->Platform().StepFrame();
    }
}
BENCHMARK(BM_GameFrameLogic)->Unit(benchmark::kMicrosecond);

void BM_GameFrameWithDraw(benchmark::State& state) {
    Fixture f(true);
    for (auto _ : state) {
        f.player->Platform().StepFrame();
        f.view->Render(*f.renderer);
        f.renderer->CaptureScreen(); // waits for the GPU work, as presenting would
    }
    state.counters["items"] = static_cast<double>(f.view->LastDrawList().Size());
}
BENCHMARK(BM_GameFrameWithDraw)->Unit(benchmark::kMicrosecond);

void BM_BareDrawOfTheSameList(benchmark::State& state) {
    Fixture f(true);
    const Engine::Render::DrawList list = f.view->LastDrawList();
    const auto settings = f.view->Settings();
    const Engine::Render::Camera camera = f.view->MainCamera();
    for (auto _ : state) {
        f.renderer->BeginFrame(f.window->DrawableSize());
        f.renderer->Render(camera, list, settings);
        f.renderer->EndFrame();
        f.renderer->CaptureScreen();
    }
}
BENCHMARK(BM_BareDrawOfTheSameList)->Unit(benchmark::kMicrosecond);

} // namespace
