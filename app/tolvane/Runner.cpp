#include "app/tolvane/Runner.h"

#include <cstdlib>
#include <iostream>

#include "engine/core/Scene.h"
#include "engine/input/TouchInput.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform_sdl/SdlPlatform.h"
#include "engine/render/Image.h"
#include "engine/render/gles/GlesRenderer.h"
#include "game/main/GameView.h"

namespace Tolvane::App {

namespace {

bool WriteScreenshot(Engine::Render::Renderer& renderer, const std::string& path) {
    const Engine::Render::Image image = renderer.CaptureScreen();
    try {
        Engine::Render::WritePng(path, image);
    } catch (const std::exception& e) {
        std::cerr << "tolvane: could not write the screenshot " << path << ": " << e.what() << "\n";
        return false;
    }
    std::cout << "tolvane: wrote " << path << " (" << image.width << "x" << image.height << ")\n";
    return true;
}

} // namespace

int RunWindow(Game::GameRuntime& runtime, const RunOptions& options) {
    Engine::SdlPlatform platform;
    Engine::Render::GlesRenderer renderer;
    Engine::Scene& scene = runtime.Scene();
    auto& input = scene.Service<Engine::TouchInput>();
    Engine::SdlPointer pointer;
    // The platform's touch goes into the game at the frame's input step, before
    // the view's UI and tap hooks read it.
    scene.AddStageHook(Engine::FrameStage::Input, [&] { input.Feed(pointer.position, pointer.down); });
    Game::GameView view(runtime);

    double last = platform.Seconds();
    bool running = true;
    while (running) {
        running = platform.PumpEvents(pointer) && !platform.BackPressed();
        view.SetScreenSize(platform.DrawableSize());
        const double now = platform.Seconds();
        // A long stall (a dragged window) counts as one slow frame, not a jump.
        const float delta = static_cast<float>(std::min(now - last, 0.1));
        last = now;
        scene.RunFrame(delta);
        view.Render(renderer);
        const bool lastFrame = options.seconds > 0.0 && scene.Time().UnscaledNow() >= options.seconds;
        if ((lastFrame || !running) && !options.screenshot.empty()) {
            WriteScreenshot(renderer, options.screenshot);
        }
        platform.Present();
        if (lastFrame) {
            break;
        }
    }
    return 0;
}

int RunHeadless(Game::GameRuntime& runtime, const RunOptions& options) {
    Engine::HeadlessPlatform platform(runtime.Scene());
    const double seconds = options.seconds > 0.0 ? options.seconds : 5.0;
    if (options.screenshot.empty()) {
        platform.StepSeconds(seconds);
        return 0;
    }
    // Drawing needs a GL context: an offscreen window (Mesa's software GL).
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Engine::SdlPlatformOptions windowOptions;
    windowOptions.hidden = true;
    windowOptions.vsync = false;
    Engine::SdlPlatform window(windowOptions);
    Engine::Render::GlesRenderer renderer;
    Game::GameView view(runtime);
    view.SetScreenSize(window.DrawableSize());
    platform.StepSeconds(seconds);
    view.Render(renderer);
    return WriteScreenshot(renderer, options.screenshot) ? 0 : 1;
}

} // namespace Tolvane::App
