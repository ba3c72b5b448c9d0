/*
 * Opens an SDL window with an OpenGL ES context and folds SDL's event stream into one pointer plus
 * a few flags. The constructor sets hints, starts video, sets the GL attributes and then creates
 * the window, an order SDL depends on. Each frame, PumpEvents clears what lasts for one pump and
 * passes every queued event to HandleEvent. There m_finger and m_mouseDown record which device
 * owns the pointer, so mouse and touch never drive it together. Positions are converted to
 * drawable pixels with y up before they are stored.
 */
#include "engine/platform_sdl/SdlPlatform.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <stdexcept>

namespace Tolvane::Engine {

namespace {
[[noreturn]] void Fail(const char* what) {
    throw std::runtime_error(std::string(what) + ": " + SDL_GetError());
}
} // namespace

SdlPlatform::SdlPlatform(const SdlPlatformOptions& options) {
    // On X11, take the GL ES context through EGL as on Android and under the
    // offscreen driver, so every platform runs the same GL path.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    // The mouse stays a mouse (we treat it as the pointer ourselves), and
    // touches also send mouse events that we recognise and skip.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    // Phones hold the game upright.
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Fail("cannot start SDL video");
    }
    // SDL chooses the framebuffer format when it creates the window, so these attributes must be
    // set before that.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // No alpha channel: a compositor would otherwise show the window translucent.
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, options.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

    Uint32 flags = SDL_WINDOW_OPENGL;
    if (options.resizable) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    if (options.highDpi) {
        flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    }
    if (options.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    // With multisampling asked for, the window is tried with it first, then without.
    for (const int samples : {std::max(0, options.multisamples), 0}) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
        m_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    options.width, options.height, flags);
        if (m_window != nullptr) {
            m_context = SDL_GL_CreateContext(m_window);
            if (m_context != nullptr) {
                break;
            }
            // The pixel format belongs to the window, so a retry with other samples needs a new
            // one. The null pointer also tells the check after the loop that no attempt worked.
            SDL_DestroyWindow(m_window);
            m_window = nullptr;
        }
        // With 4 samples asked for, the loop tries 4 and then 0. With 0 asked for, both entries
        // are 0, and this stops a pointless second try.
        if (samples == 0) {
            break;
        }
    }
    // The destructor does not run when a constructor throws, so video is shut down here.
    if (m_window == nullptr) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        Fail("cannot create the window with an OpenGL ES 3.0 context");
    }
    SDL_GL_MakeCurrent(m_window, m_context);
    // The driver may grant a different number of samples than was asked for, so the real one is
    // read back. It stays 0 when there is no multisample buffer.
    int buffers = 0;
    int samples = 0;
    if (SDL_GL_GetAttribute(SDL_GL_MULTISAMPLEBUFFERS, &buffers) == 0 && buffers > 0 &&
        SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &samples) == 0) {
        m_multisamples = samples;
    }
    // The swap interval applies to the current context, so this has to follow SDL_GL_MakeCurrent.
    // A refusal is not treated as an error.
    SetVsync(options.vsync);
    m_fullscreen = options.fullscreen;
    m_startCounter = SDL_GetPerformanceCounter();
}

// Tears down in reverse order: the context is released and deleted while its window still exists.
SdlPlatform::~SdlPlatform() {
    SDL_GL_MakeCurrent(m_window, nullptr);
    SDL_GL_DeleteContext(m_context);
    SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Position, down, touch and inWindow carry over from the previous pump; the fields reset here
// describe this one alone. A quick click handled within one pump ends with pressed and released
// both true and down false, so callers should not rely on down to notice it.
bool SdlPlatform::PumpEvents(SdlPointer& pointer) {
    pointer.pressed = false;
    pointer.released = false;
    pointer.delta = glm::vec2(0.0f);
    pointer.wheel = 0.0f;
    m_back = false;
    m_resized = false;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (EventListener) {
            EventListener(event);
        }
        HandleEvent(event, pointer);
    }
    // Nothing here clears m_quit, so after a quit request every later call returns false too.
    return !m_quit;
}

// Scales window points to drawable pixels and flips y. With a 540x960 window and a 1080x1920
// drawable, (100, 200) becomes (200, 1920 - 400) = (200, 1520). A window side of zero falls back
// to a scale of 1.
glm::vec2 SdlPlatform::ToPixels(float windowX, float windowY) const {
    const glm::ivec2 window = WindowSize();
    const glm::ivec2 drawable = DrawableSize();
    const float sx = window.x > 0 ? static_cast<float>(drawable.x) / static_cast<float>(window.x) : 1.0f;
    const float sy = window.y > 0 ? static_cast<float>(drawable.y) / static_cast<float>(window.y) : 1.0f;
    return {windowX * sx, static_cast<float>(drawable.y) - windowY * sy};
}

void SdlPlatform::HandleEvent(const SDL_Event& event, SdlPointer& pointer) {
    // Adds to the delta, so several moves in one pump sum to the whole distance: x going 10, 14,
    // 11 gives 1.
    auto moveTo = [&pointer](glm::vec2 p) {
        pointer.delta += p - pointer.position;
        pointer.position = p;
    };
    switch (event.type) {
    case SDL_QUIT:
        m_quit = true;
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            event.window.event == SDL_WINDOWEVENT_RESIZED) {
            m_resized = true;
        } else if (event.window.event == SDL_WINDOWEVENT_LEAVE ||
                   event.window.event == SDL_WINDOWEVENT_ENTER) {
            pointer.inWindow = event.window.event == SDL_WINDOWEVENT_ENTER;
        }
        break;
    case SDL_KEYDOWN:
        // Holding F11 sends repeated key-downs, which are ignored so the window does not keep
        // toggling. Repeats of the back keys do count.
        if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) {
            m_back = true;
        } else if (event.key.keysym.sym == SDLK_F11 && event.key.repeat == 0) {
            SetFullscreen(!m_fullscreen);
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        // Touches arrive a second time as mouse events; the finger events count.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
            m_finger >= 0) {
            break;
        }
        moveTo(ToPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
        m_mouseDown = true;
        pointer.down = true;
        pointer.pressed = true;
        pointer.touch = false;
        break;
    case SDL_MOUSEBUTTONUP:
        // Only a press accepted above can be released. Without the m_mouseDown test, a button
        // pressed during a touch would end the finger's hold when it came up.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
            !m_mouseDown) {
            break;
        }
        moveTo(ToPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
        m_mouseDown = false;
        pointer.down = false;
        pointer.released = true;
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID || m_finger >= 0) {
            break;
        }
        moveTo(ToPixels(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
        pointer.touch = false;
        pointer.inWindow = true;
        break;
    case SDL_MOUSEWHEEL: {
        const float notches = static_cast<float>(event.wheel.y);
        // A flipped wheel reports its sign reversed, so -1 counts as +1 here.
        pointer.wheel += event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -notches : notches;
        break;
    }
    case SDL_FINGERDOWN: {
        if (m_finger >= 0 || m_mouseDown) {
            break; // only the first finger is the pointer
        }
        // Finger coordinates run from 0 to 1 with y down, so they scale by the drawable directly
        // and do not go through ToPixels. On a height of 1920, y = 0.25 becomes 0.75 * 1920 =
        // 1440.
        const glm::ivec2 d = DrawableSize();
        m_finger = static_cast<std::int64_t>(event.tfinger.fingerId);
        const glm::vec2 p{event.tfinger.x * static_cast<float>(d.x),
                          (1.0f - event.tfinger.y) * static_cast<float>(d.y)};
        // A new touch starts where the finger lands: no jump in the delta.
        pointer.position = p;
        pointer.down = true;
        pointer.pressed = true;
        pointer.touch = true;
        break;
    }
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Other fingers are ignored. One still down when the pointer finger lifts does not take
        // over; it has to touch down again.
        if (static_cast<std::int64_t>(event.tfinger.fingerId) != m_finger) {
            break;
        }
        const glm::ivec2 d = DrawableSize();
        moveTo(
            {event.tfinger.x * static_cast<float>(d.x), (1.0f - event.tfinger.y) * static_cast<float>(d.y)});
        // The move comes first, so the release reports the point where the finger lifted and the
        // delta includes the last stretch.
        if (event.type == SDL_FINGERUP) {
            m_finger = -1;
            pointer.down = false;
            pointer.released = true;
        }
        break;
    }
    default:
        break;
    }
}

void SdlPlatform::Present() {
    SDL_GL_SwapWindow(m_window);
}

glm::ivec2 SdlPlatform::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(m_window, &w, &h);
    return {w, h};
}

glm::ivec2 SdlPlatform::WindowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(m_window, &w, &h);
    return {w, h};
}

float SdlPlatform::PixelScale() const {
    const glm::ivec2 window = WindowSize();
    return window.x > 0 ? static_cast<float>(DrawableSize().x) / static_cast<float>(window.x) : 1.0f;
}

bool SdlPlatform::SetFullscreen(bool fullscreen) {
    // On failure the recorded state stays as it was, so the next F11 toggles from what is really
    // shown.
    if (SDL_SetWindowFullscreen(m_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        return false;
    }
    m_fullscreen = fullscreen;
    m_resized = true;
    return true;
}

bool SdlPlatform::SetVsync(bool vsync) {
    return SDL_GL_SetSwapInterval(vsync ? 1 : 0) == 0;
}

double SdlPlatform::Seconds() const {
    // The counters are subtracted as integers before the conversion, so a large starting value
    // costs no precision.
    return static_cast<double>(SDL_GetPerformanceCounter() - m_startCounter) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

std::string SdlPlatform::VideoDriver() const {
    // SDL returns null when no video driver is running, and a std::string cannot be built from
    // null.
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr ? driver : "";
}

} // namespace Tolvane::Engine
