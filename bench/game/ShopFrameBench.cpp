// The shop's frame drawn with the shopkeeper's portrait camera on (his
// picture drawn and copied back for the shop's image every frame) and with it
// off, so the difference is what the portrait costs. Runs under SDL's
// offscreen driver in a 540 × 960 window.

#include "engine/camera/CameraRig.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform_sdl/SdlPlatform.h"
#include "engine/render/gles/GlesRenderer.h"
#include "game/economy/shop/ShopPanel.h"
#include "game/economy/shop/Trader.h"
#include "game/main/GameView.h"
#include "game/main/ScriptDriver.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <unistd.h>

using namespace Tolvane;

namespace {

// Brings the game to its open shop once and then times only later frames, so start-up, the
// scripted walk to the shop and the first draw stay out of the result. The constructor opens the
// window before the renderer, boots the runtime and runs the script through the driver; the
// benchmark then steps the headless platform and draws the view with the renderer. Tear-down goes
// the other way: driver, view, headless platform and runtime in the destructor, then renderer and
// window as members, so the renderer goes while its window still exists.
struct ShopFixture {
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tolvane-shop-bench-" + std::to_string(::getpid()));
    std::unique_ptr<Engine::SdlPlatform> window;
    std::unique_ptr<Engine::Render::GlesRenderer> renderer;
    std::unique_ptr<Scripts::Main::GameRuntime> runtime;
    std::unique_ptr<Engine::HeadlessPlatform> headless;
    std::unique_ptr<Scripts::Main::GameView> view;
    std::unique_ptr<Scripts::Main::ScriptDriver> driver;

    ShopFixture() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        Engine::SdlPlatformOptions windowOptions;
        windowOptions.width = 540;
        windowOptions.height = 960;
        windowOptions.hidden = true;
        windowOptions.vsync = false;
        window = std::make_unique<Engine::SdlPlatform>(windowOptions);
        renderer = std::make_unique<Engine::Render::GlesRenderer>();
        Scripts::Main::GameOptions options;
        options.sound = false;
        options.looks = true;
        options.stateMachine = true;
        options.dataDir = folder;
        // The process id is the same if the benchmark function is entered again, so the folder is
        // emptied before the runtime starts and files from an earlier run cannot change this one.
        std::filesystem::remove_all(folder);
        runtime = std::make_unique<Scripts::Main::GameRuntime>(options);
        runtime->Logger().SetEcho(false);
        runtime->Boot();
        headless = std::make_unique<Engine::HeadlessPlatform>(runtime->Scene());
        view = std::make_unique<Scripts::Main::GameView>(*runtime);
        view->SetScreenSize(window->DrawableSize());
        driver = std::make_unique<Scripts::Main::ScriptDriver>(*runtime, *headless, Engine::Vector2{540, 960},
                                                               nullptr);
        std::istringstream script("until-state PlayAwaitState 20\nwait 2\nclick "
                                  "MenuButton[Shop]\nuntil-state ShopState 3\nwait 1\n");
        std::ostringstream out, err;
        // A non-zero result ends the run here, so frames of some other screen are not timed as the
        // shop's.
        if (driver->Run(script, "bench", out, err) != 0) {
            throw std::runtime_error("the shop did not open: " + err.str());
        }
        view->Render(*renderer); // first draw compiles shaders and uploads meshes
    }
    ~ShopFixture() {
        driver.reset();
        view.reset();
        headless.reset();
        runtime.reset();
        std::filesystem::remove_all(folder);
    }
    Scripts::UI::Trader* Trader() {
        // Searches the live scene on each call; the result is null when there is no shop panel, so
        // callers must check it.
        auto shops = runtime->Scene().FindAll<Scripts::UI::Panels::ShopPanel>();
        return shops.empty() ? nullptr : shops.front()->Trader();
    }
};

// Argument: the portrait camera on (1) or off (0).
void BM_ShopFrameWithDraw(benchmark::State& state) {
    ShopFixture f;
    Scripts::UI::Trader* trader = f.Trader();
    if (trader == nullptr) {
        state.SkipWithError("no trader in the shop");
        return;
    }
    // Set before the loop, so both cases time the same loop body and their results can be
    // subtracted.
    trader->Camera()->GetObject().SetActive(state.range(0) != 0);
    for (auto _ : state) {
        f.headless->StepFrame();
        f.view->Render(*f.renderer);
        f.renderer->CaptureScreen(); // waits for the GPU work, as presenting would
    }
}
BENCHMARK(BM_ShopFrameWithDraw)->ArgNames({"portrait"})->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

} // namespace
