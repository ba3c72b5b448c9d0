#include "app/tolvane/Runner.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <utility>
#include <iostream>

#include "engine/core/Scene.h"
#include "engine/input/TouchInput.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform_sdl/SdlPlatform.h"
#include "engine/render/Image.h"
#include "engine/render/gles/GlesRenderer.h"
#include <SDL.h>

#include "engine/ui/console/DebugConsole.h"
#include "engine/ui/gles/ImGuiRendererGles.h"
#include "game/data/DataController.h"
#include "game/frame/GameConfig.h"
#include "game/levels/play/MainGameController.h"
#include "game/main/GameView.h"
#include "game/ui/debug/DebugCommands.h"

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
    ConsoleOverlay(Game::GameRuntime& runtime, Engine::SdlPlatform& platform) {
        auto* config = runtime.Container().TryResolve<Scripts::Configs::GameConfig>();
        if (config == nullptr || !config->Debugging) {
            return;
        }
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
        case SDLK_TAB: return Key::Tab;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_HOME: return Key::Home;
        case SDLK_END: return Key::End;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_RETURN: return Key::Enter;
        case SDLK_ESCAPE: return Key::Escape;
        default: return std::nullopt;
        }
    }

    std::unique_ptr<Engine::UI::DebugConsole> m_console;
    std::unique_ptr<Engine::UI::Gles::ImGuiRenderer> m_renderer;
    std::string m_text;
    std::vector<Engine::UI::DebugConsole::Key> m_keysHeld;
    bool m_skipText = false;
};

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
    ConsoleOverlay console(runtime, platform);

    double last = platform.Seconds();
    bool running = true;
    const auto firstFrame = scene.Time().FrameCount() + 1;
    while (running) {
        running = platform.PumpEvents(pointer) && !(platform.BackPressed() && !console.IsOpen());
        if (console.WantsPointer()) {
            // The console has the pointer: the game sees it lifted.
            pointer.down = false;
            pointer.pressed = false;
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
            WriteScreenshot(renderer, options.screenshot);
        }
        platform.Present();
        if (scene.Time().FrameCount() == firstFrame) {
            // The window is up: the sounds are made in the background from now on.
            runtime.StartSoundGeneration();
        }
        if (lastFrame) {
            break;
        }
    }
    return 0;
}

int RunHeadless(Game::GameRuntime& runtime, const RunOptions& options) {
    Engine::HeadlessPlatform platform(runtime.Scene());
    runtime.StartSoundGeneration();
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
