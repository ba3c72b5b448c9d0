#pragma once

// The desktop (and later Android) runner's window: an SDL2 window with an
// OpenGL ES 3.0 context, and the event pump that turns mouse, touch and keys
// into what the game reads each frame. Runs headless under
// SDL_VIDEODRIVER=offscreen (Mesa's software GL), which the screenshot tests use.

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <string>

union SDL_Event;
struct SDL_Window;

namespace Tolvane::Engine {

// The primary pointer: the mouse's left button, or the first finger down.
// Positions are drawable pixels, origin bottom-left, y up.
struct SdlPointer {
    bool down = false;     // held now
    bool pressed = false;  // went down during the last pump
    bool released = false; // went up during the last pump
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f}; // movement during the last pump
    bool touch = false;    // the pointer is a finger
    bool inWindow = true;  // the mouse is over the window (it left: it points at nothing)
    float wheel = 0.0f;    // mouse-wheel notches during the last pump, up positive
};

struct SdlPlatformOptions {
    std::string title = "Tolvane";
    // Window size in screen points; phones are portrait.
    int width = 540;
    int height = 960;
    bool resizable = true;
    bool highDpi = true;
    bool fullscreen = false;
    bool vsync = true;
    bool hidden = false;
    int depthBits = 24;
    // Multisample anti-aliasing samples asked for (0: none, the default, so
    // pictures are byte-exact); when the GL context refuses them the window
    // opens without.
    int multisamples = 0;
};

class SdlPlatform {
public:
    // Creates the window and context and makes the context current. Throws
    // std::runtime_error with SDL's message when that fails.
    explicit SdlPlatform(const SdlPlatformOptions& options = {});
    ~SdlPlatform();
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // Handles the events queued since the last call and updates `pointer`
    // (its pressed, released and delta cover this call only). Returns false
    // once the user asked to quit.
    bool PumpEvents(SdlPointer& pointer);
    // Sees every event PumpEvents handles, before it is handled (text input
    // and keys for a console, for example).
    std::function<void(const SDL_Event&)> EventListener;

    // Handles one event as PumpEvents would (tests feed events here).
    void HandleEvent(const SDL_Event& event, SdlPointer& pointer);

    // Shows the frame drawn since the last call.
    void Present();

    glm::ivec2 DrawableSize() const;
    // The samples per pixel the window's framebuffer got (0 without multisampling).
    int Multisamples() const { return m_multisamples; }
    glm::ivec2 WindowSize() const;
    // Drawable pixels per window point.
    float PixelScale() const;

    // Esc on the desktop, the back key on Android, during the last pump.
    bool BackPressed() const { return m_back; }
    // The drawable size changed during the last pump.
    bool Resized() const { return m_resized; }
    bool QuitRequested() const { return m_quit; }
    void RequestQuit() { m_quit = true; }

    // F11 toggles; returns whether the change took effect.
    bool SetFullscreen(bool fullscreen);
    bool IsFullscreen() const { return m_fullscreen; }
    bool SetVsync(bool vsync);

    // Monotonic wall-clock seconds since start (for the frame loop's clock).
    double Seconds() const;

    std::string VideoDriver() const;
    SDL_Window* Window() const { return m_window; }

private:
    glm::vec2 ToPixels(float windowX, float windowY) const;

    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    bool m_back = false;
    bool m_resized = false;
    bool m_quit = false;
    bool m_fullscreen = false;
    int m_multisamples = 0;
    std::int64_t m_finger = -1; // the finger that is the pointer, or -1
    bool m_mouseDown = false;
    std::uint64_t m_startCounter = 0;
};

} // namespace Tolvane::Engine
