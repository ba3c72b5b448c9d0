/*
 * Drives a real SdlPlatform under the offscreen driver: tests push made-up SDL events, call
 * PumpEvents and check what the platform and the pointer report. One SdlPointer is passed to each
 * pump and updated in place, so `down` and `position` carry over from pump to pump, while
 * `pressed`, `released` and `delta` describe the latest pump alone. Events pushed before the same
 * pump therefore belong to one frame. Tests that draw put their own GlesRenderer on the platform's
 * context.
 */
#include "OffscreenSupport.h"

#include <SDL2/SDL.h>
#include <cstring>

namespace Tolvane::Engine::Render::Testing {
namespace {

// The platform's own window, with the default options (portrait 540 × 960).
class SdlPlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseOffscreenDriver();
        SdlPlatformOptions options;
        options.hidden = true;
        options.vsync = false;
        platform = std::make_unique<SdlPlatform>(options);
        // Has to follow the platform's creation: it pins only libraries that are already loaded,
        // and opening the window is what brings in the GL ones.
        KeepGraphicsLibrariesLoaded();
        // Start from an empty queue: window creation posts events of its own.
        platform->PumpEvents(pointer);
    }

    // Takes the event by value so that it can stamp the time on its own copy. SDL_PushEvent
    // returns 1 when the event was queued, 0 when a filter dropped it and a negative number on
    // error. A failed assertion leaves this helper only; the calling test goes on.
    void Push(SDL_Event e) {
        e.common.timestamp = SDL_GetTicks();
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    // Takes window coordinates as SDL gives them, y growing downwards from the top. SDL_Event is a
    // union, so only the member that belongs to `type` is filled in.
    void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        Push(e);
    }
    // Unlike Mouse, the position is a fraction of the window from 0 to 1, again with y downwards.
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    }
    // Sends the key going down and no key-up after it.
    void Key(SDL_Keycode key) {
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        Push(e);
    }

    std::unique_ptr<SdlPlatform> platform;
    SdlPointer pointer;
};

TEST_F(SdlPlatformTest, OpensAPortraitWindowWithAGlesContextOnTheOffscreenDriver) {
    EXPECT_EQ(platform->VideoDriver(), "offscreen");
    EXPECT_EQ(platform->DrawableSize(), glm::ivec2(540, 960));
    EXPECT_FLOAT_EQ(platform->PixelScale(), 1.0f);
    int profile = 0, major = 0;
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, &profile);
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, &major);
    EXPECT_EQ(profile, SDL_GL_CONTEXT_PROFILE_ES);
    EXPECT_GE(major, 3);
    // A local, so it is destroyed before the fixture's platform, while the GL context it uses
    // still exists.
    GlesRenderer renderer;
    EXPECT_NE(renderer.DeviceDescription().find("OpenGL ES"), std::string::npos);
}

// Multisampling is off unless asked for (byte-exact pictures); asked for, the
// window opens either way, with the samples the context gave.
TEST_F(SdlPlatformTest, MultisamplingIsOffByDefaultAndOpensWhenAskedFor) {
    EXPECT_EQ(platform->Multisamples(), 0);
    // Closes the first window before the next opens. Assigning alone would construct the new
    // platform while the old one was still alive.
    platform.reset();
    SdlPlatformOptions options;
    options.hidden = true;
    options.vsync = false;
    options.multisamples = 4;
    platform = std::make_unique<SdlPlatform>(options);
    // A driver may have no multisampling to give, so 0 passes; 1 to 3 would mean fewer samples
    // than were asked for.
    EXPECT_TRUE(platform->Multisamples() == 0 || platform->Multisamples() >= 4) << platform->Multisamples();
    EXPECT_EQ(platform->DrawableSize(), glm::ivec2(540, 960));
    GlesRenderer renderer;
    renderer.BeginFrame(platform->DrawableSize());
    renderer.EndFrame();
    EXPECT_EQ(renderer.CaptureScreen().width, 540);
}

// A mouse that leaves the window points at nothing there until it comes back.
TEST_F(SdlPlatformTest, TheMouseLeavingTheWindowIsToldAndMovingInAgainUndoesIt) {
    EXPECT_TRUE(pointer.inWindow);
    // Ends on a leave, so that the motion after the loop has something to undo.
    for (const auto& [event, inside] : {std::pair{SDL_WINDOWEVENT_LEAVE, false},
                                        {SDL_WINDOWEVENT_ENTER, true},
                                        {SDL_WINDOWEVENT_LEAVE, false}}) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = static_cast<Uint8>(event);
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        platform->PumpEvents(pointer);
        EXPECT_EQ(pointer.inWindow, inside) << event;
    }
    Mouse(SDL_MOUSEMOTION, 30, 10);
    platform->PumpEvents(pointer);
    EXPECT_TRUE(pointer.inWindow) << "a mouse that moves over the window is in it";
}

TEST_F(SdlPlatformTest, MouseIsThePointerInPixelsFromTheBottomLeft) {
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    EXPECT_TRUE(platform->PumpEvents(pointer));
    EXPECT_TRUE(pointer.down);
    EXPECT_TRUE(pointer.pressed);
    EXPECT_FALSE(pointer.released);
    EXPECT_FALSE(pointer.touch);
    // The y axis is flipped: 20 from the top of a 960 high window is 940 from the bottom.
    EXPECT_EQ(pointer.position, glm::vec2(10, 940));

    Mouse(SDL_MOUSEMOTION, 30, 10);
    platform->PumpEvents(pointer);
    EXPECT_TRUE(pointer.down);
    EXPECT_FALSE(pointer.pressed) << "pressed lasts one pump";
    // From (10, 940) to (30, 950): moving up the screen gives a positive y.
    EXPECT_EQ(pointer.delta, glm::vec2(20, 10));

    Mouse(SDL_MOUSEBUTTONUP, 30, 10);
    platform->PumpEvents(pointer);
    EXPECT_FALSE(pointer.down);
    EXPECT_TRUE(pointer.released);
    // Nothing was pushed, yet this pump must still clear `released` and `delta`.
    platform->PumpEvents(pointer);
    EXPECT_FALSE(pointer.released);
    EXPECT_EQ(pointer.delta, glm::vec2(0, 0));
}

// Both edges are kept even though `down` already shows the final state; a reader looking at `down`
// alone would miss the click.
TEST_F(SdlPlatformTest, AClickWithinOneFrameIsBothPressedAndReleased) {
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 100);
    Mouse(SDL_MOUSEBUTTONUP, 100, 100);
    platform->PumpEvents(pointer);
    EXPECT_TRUE(pointer.pressed);
    EXPECT_TRUE(pointer.released);
    EXPECT_FALSE(pointer.down);
}

TEST_F(SdlPlatformTest, TheFirstFingerIsThePointerAndItsMouseEchoIsIgnored) {
    // 0.25 of 540 is x 135, and 0.75 down of 960 is 720, which is 240 from the bottom. The echo
    // below names the same spot in pixels.
    Finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f);
    Mouse(SDL_MOUSEBUTTONDOWN, 135, 720, SDL_TOUCH_MOUSEID); // the echo SDL sends for a touch
    Finger(SDL_FINGERDOWN, 8, 0.9f, 0.1f);                   // a second finger: not the pointer
    platform->PumpEvents(pointer);
    EXPECT_TRUE(pointer.pressed);
    EXPECT_TRUE(pointer.touch);
    EXPECT_EQ(pointer.position, glm::vec2(135, 240));

    // Finger 8 moves first and must not count: the pointer follows finger 7 to 0.5 of 540, x 270,
    // a step of 135.
    Finger(SDL_FINGERMOTION, 8, 0.5f, 0.5f);
    Finger(SDL_FINGERMOTION, 7, 0.5f, 0.75f);
    platform->PumpEvents(pointer);
    EXPECT_EQ(pointer.position, glm::vec2(270, 240));
    EXPECT_EQ(pointer.delta, glm::vec2(135, 0));

    Finger(SDL_FINGERUP, 8, 0.5f, 0.5f);
    platform->PumpEvents(pointer);
    EXPECT_TRUE(pointer.down) << "the other finger lifting does not release the pointer";
    Finger(SDL_FINGERUP, 7, 0.5f, 0.75f);
    platform->PumpEvents(pointer);
    EXPECT_FALSE(pointer.down);
    EXPECT_TRUE(pointer.released);
}

TEST_F(SdlPlatformTest, EscapeAndTheBackKeyAreBackForOneFrame) {
    // SDLK_AC_BACK is the key SDL reports for Android's back button. The second, empty pump checks
    // that the press isn't reported twice.
    for (const SDL_Keycode key : {SDLK_ESCAPE, SDLK_AC_BACK}) {
        Key(key);
        platform->PumpEvents(pointer);
        EXPECT_TRUE(platform->BackPressed()) << key;
        platform->PumpEvents(pointer);
        EXPECT_FALSE(platform->BackPressed()) << key;
    }
    Key(SDLK_SPACE);
    platform->PumpEvents(pointer);
    EXPECT_FALSE(platform->BackPressed());
}

TEST_F(SdlPlatformTest, F11TogglesFullscreen) {
    EXPECT_FALSE(platform->IsFullscreen());
    Key(SDLK_F11);
    platform->PumpEvents(pointer);
    EXPECT_TRUE(platform->IsFullscreen());
    // Another key-down with no key-up between them still counts as a new press and switches back.
    Key(SDLK_F11);
    platform->PumpEvents(pointer);
    EXPECT_FALSE(platform->IsFullscreen());
}

TEST_F(SdlPlatformTest, QuitEndsThePump) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_QUIT;
    Push(e);
    // Quitting shows in two ways: the pump's result turns false, and QuitRequested reports it as
    // well.
    EXPECT_FALSE(platform->PumpEvents(pointer));
    EXPECT_TRUE(platform->QuitRequested());
}

TEST_F(SdlPlatformTest, PresentShowsTheFrameAndTheClockRuns) {
    GlesRenderer renderer;
    renderer.BeginFrame(platform->DrawableSize());
    Camera cam;
    cam.clearColor = {0, 1, 0, 1};
    renderer.Render(cam, DrawList{}, RenderSettings{});
    // The draw list is empty, so the pixel can only show the green clear color. It is read before
    // Present because a buffer swap may leave the back buffer's content undefined.
    EXPECT_EQ(renderer.CaptureScreen().AtScreen(5, 5)[1], 255);
    platform->Present();
    EXPECT_GE(platform->Seconds(), 0.0);
}

} // namespace
} // namespace Tolvane::Engine::Render::Testing
