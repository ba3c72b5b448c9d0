#include "app/tolvane/Runner.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Scene.h"
#include "engine/input/TouchInput.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform_sdl/SdlPlatform.h"
#include "engine/render/Image.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/gles/GlesRenderer.h"
#include "engine/services/DebugConsoleService.h"
#include "engine/ui/console/DebugConsole.h"
#include "engine/ui/gles/ImGuiRendererGles.h"
#include "game/data/DataController.h"
#include "game/frame/GameConfig.h"
#include "game/levels/play/MainGameController.h"
#include "game/main/BackAction.h"
#include "game/main/GameTrace.h"
#include "game/main/GameView.h"
#include "game/main/ScriptDriver.h"
#include "game/ui/debug/DebugCommands.h"

#include <SDL.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <thread>
#include <utility>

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

// The in-game debug console: on when the game config asks for it, opened and
// closed with the ` key (or F1); it takes the keyboard and the pointer while open.
class ConsoleOverlay {
public:
    ConsoleOverlay(Scripts::Main::GameRuntime& runtime, Engine::SdlPlatform& platform)
        : m_runtime(runtime), m_platform(platform) {}

    // Made when the game's boot asks for it (its config says Debugging).
    void Start() {
        if (m_console) {
            return;
        }
        Scripts::Main::GameRuntime& runtime = m_runtime;
        Engine::SdlPlatform& platform = m_platform;
        const std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
        m_console = std::make_unique<Engine::UI::DebugConsole>(
            &runtime.Logger(), std::filesystem::exists(font) ? font : std::string(), 26.0f);
        m_console->SetEnabled(true);
        Scripts::UI::DebugCommandTargets targets;
        targets.data = runtime.Container().TryResolve<Scripts::Controllers::Data::DataController>();
        targets.jumpToLevel = [&runtime](int chapter, int level) {
            runtime.Controller<Scripts::Controllers::MainGameController>().DestroyLevelImmediately();
            runtime.StartLevel(chapter, level);
        };
        Scripts::UI::RegisterDebugCommands(*m_console, targets);
        platform.EventListener = [this](const SDL_Event& event) { OnEvent(event); };
        m_renderer = std::make_unique<Engine::UI::Gles::ImGuiRenderer>();
    }

    bool IsOpen() const { return m_console && m_console->IsOpen(); }
    bool WantsPointer() const { return IsOpen() && m_console->WantsPointer(); }

    void Frame(glm::ivec2 screen, float delta, const Engine::SdlPointer& pointer) {
        if (!m_console) {
            return;
        }
        Engine::UI::DebugConsole::FrameInput input;
        input.screenSize = glm::vec2(screen);
        input.deltaTime = delta > 0.0f ? delta : 1.0f / 60.0f;
        input.pointer.position = pointer.position;
        input.pointer.held = pointer.down;
        input.pointer.pressed = pointer.pressed;
        input.pointer.released = pointer.released;
        input.text = std::exchange(m_text, {});
        input.keysDown = m_keysHeld;
        m_console->Frame(input);
    }

    void Render() {
        if (m_console && m_renderer) {
            m_renderer->Render(m_console->DrawData());
        }
    }

private:
    void OnEvent(const SDL_Event& event) {
        if (event.type == SDL_KEYDOWN &&
            (event.key.keysym.sym == SDLK_BACKQUOTE || event.key.keysym.sym == SDLK_F1)) {
            m_console->SetOpen(!m_console->IsOpen());
            if (m_console->IsOpen()) {
                SDL_StartTextInput();
            } else {
                SDL_StopTextInput();
            }
            m_skipText = true;
            return;
        }
        if (event.type == SDL_TEXTINPUT && IsOpen()) {
            if (!m_skipText) {
                m_text += event.text.text;
            }
            m_skipText = false;
            return;
        }
        if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) {
            const auto key = KeyOf(event.key.keysym.sym);
            if (!key) {
                return;
            }
            std::erase(m_keysHeld, *key);
            if (event.type == SDL_KEYDOWN) {
                m_keysHeld.push_back(*key);
            }
        }
    }

    static std::optional<Engine::UI::DebugConsole::Key> KeyOf(SDL_Keycode code) {
        using Key = Engine::UI::DebugConsole::Key;
        switch (code) {
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_HOME:
            return Key::Home;
        case SDLK_END:
            return Key::End;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_RETURN:
            return Key::Enter;
        case SDLK_ESCAPE:
            return Key::Escape;
        default:
            return std::nullopt;
        }
    }

    Scripts::Main::GameRuntime& m_runtime;
    Engine::SdlPlatform& m_platform;
    std::unique_ptr<Engine::UI::DebugConsole> m_console;
    std::unique_ptr<Engine::UI::Gles::ImGuiRenderer> m_renderer;
    std::string m_text;
    std::vector<Engine::UI::DebugConsole::Key> m_keysHeld;
    bool m_skipText = false;
};

// The console as the game's boot sees it: a service that starts the overlay of
// the window run (and does nothing once that run is over).
class ConsoleStarter : public Engine::DebugConsoleService {
public:
    explicit ConsoleStarter(std::function<void()> start) : m_start(std::move(start)) {}
    void Start() override {
        if (m_start && !m_started) {
            m_started = true;
            m_start();
        }
    }
    bool IsStarted() const override { return m_started; }
    void Detach() { m_start = nullptr; }

private:
    std::function<void()> m_start;
    bool m_started = false;
};

// Throws the boot's failure, if the boot failed.
void CheckBoot(Scripts::Main::GameRuntime& runtime) {
    (void)runtime.BootFinished();
}

} // namespace

int RunWindow(Scripts::Main::GameRuntime& runtime, const RunOptions& options) {
    Engine::SdlPlatformOptions windowOptions;
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    // Smooth edges where the GL context allows them.
    windowOptions.multisamples = 4;
    Engine::SdlPlatform platform(windowOptions);
    Engine::Render::GlesRenderer renderer;
    Engine::Scene& scene = runtime.Scene();
    auto& input = scene.Service<Engine::TouchInput>();
    Engine::SdlPointer pointer;
    // The platform's touch goes into the game at the frame's input step, before
    // the view's UI and tap hooks read it.
    scene.AddStageHook(Engine::FrameStage::Input, [&] {
        input.Feed(pointer.position, pointer.down);
        input.SetHovering(!pointer.touch && !pointer.down && pointer.inWindow);
        input.FeedScroll(pointer.wheel);
    });
    Scripts::Main::GameView view(runtime);
    ConsoleOverlay console(runtime, platform);
    auto& starter = scene.AddService<Engine::DebugConsoleService>(
        std::make_unique<ConsoleStarter>([&console] { console.Start(); }));
    Scripts::Main::BackAction& back = runtime.Back();
    if (auto* audio = runtime.Audio()) {
        // The sound comes up over the first moments instead of starting at full level.
        audio->GetMixer().FadeIn(0.8f);
    }

    double last = platform.Seconds();
    double nextFrame = last;
    bool running = true;
    bool screenshotWritten = true;
    const auto firstFrame = scene.Time().FrameCount() + 1;
    while (running) {
        running = platform.PumpEvents(pointer);
        if (platform.BackPressed() && !console.IsOpen()) {
            back.Press();
        }
        running = running && !back.QuitRequested();
        if (console.WantsPointer()) {
            // The console has the pointer: the game sees it lifted.
            pointer.down = false;
            pointer.pressed = false;
            pointer.wheel = 0.0f;
        }
        view.SetScreenSize(platform.DrawableSize());
        const double now = platform.Seconds();
        // A long stall (a dragged window) counts as one slow frame, not a jump.
        const float delta = static_cast<float>(std::min(now - last, 0.1));
        last = now;
        scene.RunFrame(delta);
        view.Render(renderer);
        console.Frame(platform.DrawableSize(), delta, pointer);
        console.Render();
        const bool lastFrame = options.seconds > 0.0 && scene.Time().UnscaledNow() >= options.seconds;
        if ((lastFrame || !running) && !options.screenshot.empty()) {
            screenshotWritten = WriteScreenshot(renderer, options.screenshot);
        }
        platform.Present();
        CheckBoot(runtime);
        if (scene.Time().FrameCount() == firstFrame) {
            // The window is up: the sounds are made in the background from now on,
            // and the shader programs the first frame did not need are built
            // now rather than in the middle of play.
            runtime.StartSoundGeneration();
            if (!lastFrame) {
                renderer.Prepare(view.Settings());
            }
        }
        if (lastFrame) {
            break;
        }
        // Frames paced to the saved frame rate (30 or 60), whatever the display's refresh.
        const int fps = std::max(1, scene.Time().TargetFrameRate());
        nextFrame = std::max(nextFrame + 1.0 / fps, platform.Seconds() - 0.25);
        const double wait = nextFrame - platform.Seconds();
        if (wait > 0.0) {
            std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        }
    }
    static_cast<ConsoleStarter&>(starter).Detach();
    return screenshotWritten ? 0 : 1;
}

namespace {

// The offscreen window a headless run draws its pictures in, made on first use.
class OffscreenCamera {
public:
    // The view (touch into the UI and taps into the world) works from the start;
    // the window and its GL context come with the first picture.
    OffscreenCamera(Scripts::Main::GameRuntime& runtime, glm::ivec2 size)
        : m_runtime(runtime), m_size(size), m_view(std::make_unique<Scripts::Main::GameView>(runtime)) {
        m_view->SetScreenSize(size);
    }

    bool Capture(const std::string& path) {
        Open();
        m_view->Render(*m_renderer);
        return WriteScreenshot(*m_renderer, path);
    }

    // A picture of the current frame, for the game's own screen capture (the record screenshot).
    // A machine that cannot draw offscreen gives no picture; the game goes on without one.
    std::optional<Engine::Render::Image> Picture() {
        try {
            Open();
            m_view->Render(*m_renderer);
            return m_renderer->CaptureScreen();
        } catch (const std::exception& error) {
            std::cerr << "tolvane: no picture of the screen: " << error.what() << "\n";
            return std::nullopt;
        }
    }

private:
    void Open() {
        if (!m_window) {
            // Drawing needs a GL context: an offscreen window (Mesa's software GL).
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
            Engine::SdlPlatformOptions windowOptions;
            windowOptions.hidden = true;
            windowOptions.vsync = false;
            windowOptions.width = m_size.x;
            windowOptions.height = m_size.y;
            // Pictures are as many pixels as asked for, whatever the display's scale.
            windowOptions.highDpi = false;
            m_window = std::make_unique<Engine::SdlPlatform>(windowOptions);
            m_renderer = std::make_unique<Engine::Render::GlesRenderer>();
            m_view->SetScreenSize(m_window->DrawableSize());
        }
    }

    Scripts::Main::GameRuntime& m_runtime;
    glm::ivec2 m_size;
    std::unique_ptr<Engine::SdlPlatform> m_window;
    std::unique_ptr<Engine::Render::GlesRenderer> m_renderer;
    std::unique_ptr<Scripts::Main::GameView> m_view;
};

int RunScript(Scripts::Main::GameRuntime& runtime, Engine::HeadlessPlatform& platform,
              const RunOptions& options, OffscreenCamera& camera) {
    std::ifstream script(options.script);
    if (!script) {
        std::cerr << "tolvane: cannot read the script " << options.script << "\n";
        return 2;
    }
    std::ofstream traceFile;
    std::unique_ptr<Scripts::Main::GameTrace> trace;
    if (!options.trace.empty()) {
        traceFile.open(options.trace, std::ios::trunc);
        if (!traceFile) {
            std::cerr << "tolvane: cannot write the trace " << options.trace << "\n";
            return 2;
        }
        trace = std::make_unique<Scripts::Main::GameTrace>(runtime, traceFile);
    }
    Scripts::Main::ScriptDriver driver(
        runtime, platform, {static_cast<float>(options.width), static_cast<float>(options.height)},
        [&camera](const std::string& path) { return camera.Capture(path); }, trace.get());
    const int result = driver.Run(script, options.script, std::cout, std::cerr);
    CheckBoot(runtime);
    if (result == 0) {
        std::cout << "tolvane: script " << options.script << " passed\n";
    }
    return result;
}

} // namespace

int RunHeadless(Scripts::Main::GameRuntime& runtime, const RunOptions& options) {
    Engine::HeadlessPlatform platform(runtime.Scene());
    runtime.StartSoundGeneration();
    OffscreenCamera camera(runtime, {options.width, options.height});
    // Headless runs draw only when asked: the game's screen pictures come from the offscreen window.
    if (auto* capture = runtime.Scene().TryService<Engine::Render::ScreenCapture>()) {
        capture->SetSource([&camera] { return camera.Picture(); });
    }
    if (!options.script.empty()) {
        const int result = RunScript(runtime, platform, options, camera);
        if (result == 0 && !options.screenshot.empty()) {
            return camera.Capture(options.screenshot) ? 0 : 1;
        }
        return result;
    }
    const double seconds = options.seconds > 0.0 ? options.seconds : 5.0;
    platform.StepSeconds(seconds);
    CheckBoot(runtime);
    std::cout << "tolvane: ran " << seconds << " s of game time headless\n";
    if (options.screenshot.empty()) {
        return 0;
    }
    return camera.Capture(options.screenshot) ? 0 : 1;
}

} // namespace Tolvane::App
