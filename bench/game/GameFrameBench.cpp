// One frame of the game on its largest shipped level, with the level screen's
// panels (time, buttons) shown and the level in motion (its stored solution
// tapped step by step, belts running): the whole frame loop (grid, tweens,
// routines, camera), the scene walk into a draw list, the 3D draw and the UI
// draw, against a bare loop that only draws the same lists with the same GL
// calls, and the logic alone (no drawing). The glow and shadow variants give
// what each of the two costs in a frame. Runs under SDL's offscreen driver.

#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform_sdl/SdlPlatform.h"
#include "engine/render/gles/GlesRenderer.h"
#include "engine/scene_render/ImageEffectPass.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/gles/UIRendererGles.h"
#include "game/levels/format/LevelReader.h"
#include "game/levels/play/MainGameController.h"
#include "game/main/GameView.h"
#include "game/main/LevelPlayer.h"
#include "game/presentation/camera/CameraController.h"
#include "game/presentation/camera/CameraScreenParts.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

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
    std::vector<Scripts::Levels::TapPosition> solution;
    std::size_t nextTap = 0;
    int settledFrames = 0;

    Fixture(bool draw, bool glow = true, bool shadows = true, int multisamples = 0) {
        Scripts::Main::GameOptions options;
        options.looks = true;
        const auto level = LargestLevel();
        solution = level.Solution.value_or(std::vector<Scripts::Levels::TapPosition>{});
        player = std::make_unique<Scripts::Main::LevelPlayer>(level, options);
        auto& cameras = player->Runtime().Controller<Scripts::Controllers::CameraController>();
        cameras.EnableCameraGlow(glow);
        cameras.EnableShadows(shadows);
        player->Runtime().ShowLevelPanels();
        view = std::make_unique<Scripts::Main::GameView>(player->Runtime());
        view->SetScreenSize({540, 960});
        player->WaitUntilPlaying();
        player->Settle();
        if (draw) {
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            Engine::SdlPlatformOptions windowOptions;
            windowOptions.hidden = true;
            windowOptions.vsync = false;
            windowOptions.multisamples = multisamples;
            window = std::make_unique<Engine::SdlPlatform>(windowOptions);
            renderer = std::make_unique<Engine::Render::GlesRenderer>();
            view->SetScreenSize(window->DrawableSize());
            view->Render(*renderer); // first draw compiles shaders and uploads meshes
        }
    }

    // One game frame; once the level has rested a few frames, the next step of
    // its solution is tapped, so pistons, chests and belts keep moving. A solved
    // level is played again from its start.
    void Step() {
        player->Platform().StepFrame();
        if (!player->IsSettledNow()) {
            settledFrames = 0;
            return;
        }
        if (++settledFrames < 3 || solution.empty()) {
            return;
        }
        settledFrames = 0;
        if (nextTap == solution.size()) {
            player->Runtime()
                .Controller<Scripts::Controllers::MainGameController>()
                .DestroyLevelImmediately();
            player->Platform().StepFrame();
            player->Runtime().StartLevel(0, 0);
            nextTap = 0;
            return;
        }
        player->Tap(solution[nextTap++]);
    }
};

void BM_GameFrameLogic(benchmark::State& state) {
    Fixture f(false);
    for (auto _ : state) {
        f.Step();
    }
    state.counters["taps"] = static_cast<double>(f.nextTap);
}
BENCHMARK(BM_GameFrameLogic)->Unit(benchmark::kMicrosecond);

// The whole frame with its UI. Arguments: glow, shadows (1 on, 0 off).
void BM_GameFrameWithDraw(benchmark::State& state) {
    Fixture f(true, state.range(0) != 0, state.range(1) != 0);
    for (auto _ : state) {
        f.Step();
        f.view->Render(*f.renderer);
        f.renderer->CaptureScreen(); // waits for the GPU work, as presenting would
    }
    state.counters["items"] = static_cast<double>(f.view->LastDrawList().Size());
}
BENCHMARK(BM_GameFrameWithDraw)
    ->ArgNames({"glow", "shadows"})
    ->Args({1, 1})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Unit(benchmark::kMicrosecond);

double Median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2),
                     values.end());
    return values[values.size() / 2];
}

// The image effect the game puts its level through (its biome's colour
// grade), or null.
const Engine::Render::Material* EffectOf(Fixture& f) {
    auto& cameras = f.player->Runtime().Controller<Scripts::Controllers::CameraController>();
    return cameras.ImageEffect() != nullptr ? cameras.ImageEffect()->ActiveMaterial() : nullptr;
}

// The bare draw of one frame's lists: the 3D list through the image effect,
// then the UI list, to the finished picture.
struct BareReplay {
    Engine::ImageEffectPass effect;
    Engine::UI::Gles::UIRenderer uiRenderer;

    void Draw(Fixture& f, const Engine::Render::Camera& camera, const Engine::Render::DrawList& list,
              const Engine::Render::RenderSettings& settings, const Engine::Render::Material* grade,
              const Engine::UI::UIDrawList& uiList) {
        f.renderer->BeginFrame(f.window->DrawableSize());
        effect.Render(*f.renderer, camera, list, settings, grade, f.window->DrawableSize());
        uiRenderer.Render(uiList, f.window->DrawableSize());
        f.renderer->EndFrame();
        f.renderer->CaptureScreen();
    }
};

// The same picture drawn from lists taken once: the 3D list (through the
// same image effect) and the UI list replayed with the same renderers, no
// game frame and no scene walk.
void BM_BareDrawOfTheSameList(benchmark::State& state) {
    Fixture f(true);
    const Engine::Render::DrawList list = f.view->LastDrawList();
    const auto settings = f.view->Settings();
    const Engine::Render::Camera camera = f.view->MainCamera();
    auto& ui = f.player->Runtime().Scene().Service<Engine::UI::UISystem>();
    const auto uiList = ui.BuildDrawList();
    const Engine::Render::Material* grade = EffectOf(f);
    BareReplay replay;
    for (auto _ : state) {
        replay.Draw(f, camera, list, settings, grade, uiList);
    }
}
BENCHMARK(BM_BareDrawOfTheSameList)->Unit(benchmark::kMicrosecond);

// What the glow adds to a frame, measured without the load of the machine in
// the way: the same lists drawn with glow and without, alternately, each
// frame timed to the finished picture. The counters are the medians of each
// kind of frame and their difference. Argument: the screen's samples (the
// game's window asks for 4).
void BM_GlowCostOfTheSameList(benchmark::State& state) {
    Fixture f(true, true, true, static_cast<int>(state.range(0)));
    const Engine::Render::DrawList list = f.view->LastDrawList();
    auto settings = f.view->Settings();
    settings.shadows.enabled = true;
    const Engine::Render::Camera camera = f.view->MainCamera();
    auto& ui = f.player->Runtime().Scene().Service<Engine::UI::UISystem>();
    const auto uiList = ui.BuildDrawList();
    Engine::UI::Gles::UIRenderer uiRenderer;
    auto frame = [&](bool glow) {
        settings.glow.enabled = glow;
        const auto start = std::chrono::steady_clock::now();
        f.renderer->BeginFrame(f.window->DrawableSize());
        f.renderer->Render(camera, list, settings);
        uiRenderer.Render(uiList, f.window->DrawableSize());
        f.renderer->EndFrame();
        f.renderer->Finish();
        return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    };
    frame(true);
    frame(false);
    std::vector<double> on, off;
    for (auto _ : state) {
        on.push_back(frame(true));
        off.push_back(frame(false));
    }
    const double withGlow = Median(on), without = Median(off);
    state.counters["glow_us"] = withGlow;
    state.counters["plain_us"] = without;
    state.counters["cost_us"] = withGlow - without;
    state.counters["samples"] = f.window->Multisamples();
}
BENCHMARK(BM_GlowCostOfTheSameList)->ArgName("samples")->Arg(0)->Arg(4)->Unit(benchmark::kMicrosecond);

// The game's frame against the bare replay of that very frame, paired so the
// machine's load falls on both alike: each iteration times one whole game
// frame (logic, scene walk, 3D and UI draw, to the finished picture), then
// the bare draw of the lists that frame produced. The counters are the
// medians of each and their ratio.
void BM_GameFrameOverItsBareReplay(benchmark::State& state) {
    Fixture f(true);
    auto& ui = f.player->Runtime().Scene().Service<Engine::UI::UISystem>();
    BareReplay replay;
    using Clock = std::chrono::steady_clock;
    auto micros = [](Clock::time_point from) {
        return std::chrono::duration<double, std::micro>(Clock::now() - from).count();
    };
    std::vector<double> game, bare;
    for (auto _ : state) {
        const auto start = Clock::now();
        f.Step();
        f.view->Render(*f.renderer);
        f.renderer->CaptureScreen();
        game.push_back(micros(start));

        state.PauseTiming();
        const Engine::Render::DrawList list = f.view->LastDrawList();
        const auto settings = f.view->Settings();
        const Engine::Render::Camera camera = f.view->MainCamera();
        const auto uiList = ui.BuildDrawList();
        const Engine::Render::Material* grade = EffectOf(f);
        state.ResumeTiming();
        const auto replayStart = Clock::now();
        replay.Draw(f, camera, list, settings, grade, uiList);
        bare.push_back(micros(replayStart));
    }
    const double gameMedian = Median(game), bareMedian = Median(bare);
    state.counters["game_us"] = gameMedian;
    state.counters["bare_us"] = bareMedian;
    state.counters["ratio"] = gameMedian / bareMedian;
}
BENCHMARK(BM_GameFrameOverItsBareReplay)->Unit(benchmark::kMicrosecond);

} // namespace
